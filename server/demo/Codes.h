#pragma once
// Fixed codes of the demo's reference rows, named for the parts that refer to them.
namespace server::demo {

// Analytic accounts (CONTA, also NORVA_GER.EMPENHO.CODIGO_EMPENHO).
namespace account {
constexpr int kMerchandise = 3101;
constexpr int kPurchaseFreight = 3102;
constexpr int kRent = 4101;
constexpr int kEnergy = 4102;
constexpr int kWater = 4103;
constexpr int kPhone = 4104;
constexpr int kOfficeSupplies = 4105;
constexpr int kAccountingFees = 4106;
constexpr int kBankFees = 4107;
constexpr int kMaintenance = 4108;
constexpr int kInsurance = 4109;  // inactive
constexpr int kSalaries = 4201;
constexpr int kPayrollCharges = 4202;
constexpr int kTransportVouchers = 4203;
constexpr int kMealVouchers = 4204;
constexpr int kSalesFreight = 4301;
constexpr int kCommissions = 4302;
constexpr int kAdvertising = 4303;
constexpr int kFuel = 4304;
constexpr int kInterestPaid = 4401;
constexpr int kIof = 4402;
constexpr int kCollectionFees = 4403;
constexpr int kPropertyTax = 4501;
constexpr int kLicenses = 4502;
constexpr int kOldDonations = 4601;  // inactive, under an inactive synthetic account
constexpr int kFinancialIncome = 5101;
constexpr int kRentIncome = 5102;
constexpr int kReimbursements = 5103;
// An account code that was removed from the chart but still appears on old cost splits.
constexpr int kRemoved = 4199;
// Kept only in the head office's chart: the branch reaches it through its head company.
constexpr int kExternalAudit = 4110;
}  // namespace account

namespace costobject {
constexpr int kAdministrative = 1;
constexpr int kCommercial = 2;
constexpr int kLogistics = 3;
constexpr int kBoard = 4;
constexpr int kNewStoreProject = 5;  // inactive
}  // namespace costobject

namespace titlekind {
constexpr int kDuplicata = 1;
constexpr int kBoleto = 2;
constexpr int kNotaFiscal = 3;
constexpr int kRecibo = 4;
constexpr int kCheque = 5;
constexpr int kFatura = 6;
constexpr int kContrato = 7;
}  // namespace titlekind

// NORVA_FIN.TIPO_BAIXA: the letter after the name is the kind (D, F, N, V).
namespace settlement {
constexpr int kDepositD = 1;
constexpr int kCashD = 2;
constexpr int kBankSlipF = 3;
constexpr int kBankDebitF = 4;
constexpr int kRenegotiationN = 5;
constexpr int kCreditOffsetN = 6;
constexpr int kLossN = 7;
constexpr int kCancellationN = 8;
constexpr int kReturnN = 9;
constexpr int kLinkedInvoiceV = 10;
}  // namespace settlement

namespace history {
constexpr int kTitlePayment = 1;
constexpr int kTitleReceipt = 2;
constexpr int kBankFee = 3;
constexpr int kTransfer = 4;        // TRANSFERENCIA = 1
constexpr int kAutoInvestment = 5;  // TRANSFERENCIA_AUTOMATICA = 1
constexpr int kCashSupply = 6;      // GERA_MOVIMENTO_CONTRAPARTIDA = 1
constexpr int kCashExpense = 7;
constexpr int kInvestmentIncome = 8;
constexpr int kUnidentifiedCredit = 9;
constexpr int kPaymentReversal = 10;
constexpr int kPostDatedCheque = 11;
constexpr int kIof = 12;
constexpr int kAccountAdjustment = 13;  // no flags, yet booked in pairs
constexpr int kCashDeposit = 14;
constexpr int kScrapSale = 15;
}  // namespace history

namespace instruction {
constexpr int kFullAbatementDeposit = 1;  // NORVA_FIN.PARAMETROS.INSTRUCAO_INTEGRAL_DEPOSITO
constexpr int kFullAbatement = 2;         // NORVA_FIN.PARAMETROS.CODIGO_INSTRUCAO_INTEGRAL
constexpr int kPartialAbatement = 3;
constexpr int kDueDateExtension = 4;
constexpr int kInterestCharge = 5;
constexpr int kReturnedByBank = 6;
constexpr int kAbatementNoUpdate = 7;
constexpr int kProtest = 8;
}  // namespace instruction

namespace purchasecategory {
constexpr int kResale = 1;
constexpr int kRawMaterial = 2;
constexpr int kConsumption = 3;
constexpr int kServices = 4;
constexpr int kFixedAssets = 5;  // inactive
constexpr int kBonusReceived = 6;
}  // namespace purchasecategory

namespace ordercategory {
constexpr int kSale = 1;
constexpr int kRetailSale = 2;
constexpr int kShipment = 3;
constexpr int kReturn = 4;
constexpr int kBonus = 5;
constexpr int kPriceComplement = 6;
constexpr int kTaxComplement = 7;
}  // namespace ordercategory

// Suppliers with a fixed role in the financial part.
namespace supplier {
constexpr int kCarrier = 14;
constexpr int kForkliftService = 15;
constexpr int kPestControl = 16;
constexpr int kEnergy = 17;
constexpr int kWater = 18;
constexpr int kTelecom = 19;
constexpr int kLandlord = 20;
constexpr int kAccountant = 21;
constexpr int kPayroll = 22;
constexpr int kPayrollCharges = 23;
constexpr int kVouchers = 24;
constexpr int kFuelStation = 25;
constexpr int kAdvertising = 26;
constexpr int kMunicipality = 27;
constexpr int kSalesAgents = 28;
constexpr int kInsurer = 29;  // inactive
constexpr int kPreserves = 30;
constexpr int kGiftBaskets = 31;
constexpr int kAuditor = 32;
}  // namespace supplier

// Materials the daily simulation leaves alone; the head office's scripted documents of
// Showcase*.cpp move them.
namespace material {
constexpr int kHeartOfPalm = 1047;    // bought once, its launch postponed
constexpr int kNitrileGloves = 1048;  // now for direct application, a balance still held
constexpr int kChristmasBasket = 1049;
constexpr int kGiftMug = 1050;    // given away with the baskets
constexpr int kPanettone = 1051;  // sold for Christmas 2025 only
}  // namespace material

}  // namespace server::demo
