// The day the sales tests run on, one constant for every fixture of the folder.
#pragma once

#include <QDate>

namespace vendas_teste {
inline const QDate kHoje(2026, 5, 12);
}
