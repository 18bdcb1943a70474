#include "search/C_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal() { SetName(QStringLiteral("F_PesquisaGlobal")); }
