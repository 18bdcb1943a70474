#pragma once
// Brazilian company (CNPJ) and person (CPF) registration numbers with valid check digits,
// formatted as printed on documents.
#include <QString>

namespace server::demo {

class Random;

// root: the 8-digit company root; branch: 1 for the head office, 2.. for branches.
QString FormatCnpj(int root, int branch);
int RandomCnpjRoot(Random& random);
QString RandomCpf(Random& random);

}  // namespace server::demo
