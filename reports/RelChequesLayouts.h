// What the received-cheque layouts share: the summary of a listing and the total-and-count
// text of the detailed listing's status pairs.
#pragma once

#include <QDate>
#include <vector>

#include "platform/Money.h"
#include "reports/ParamRelComum.h"
#include "reports/RelReceberLayouts.h"

namespace rel_cheques {

// The summary of a cheque listing: "Quantidade de registros selecionados : ", `captionValor`
// with the sum of xValor and the `outras` sums, the term statistics (labels with `sufixo`) and,
// with `media`, "Média do prazo :".
ReportBand& Resumo(Report& r, const QString& banda, const QString& sufixo, const QString& captionValor,
                   const std::vector<rel_receber::TSoma>& outras, bool media, qreal altura);
// The filter line of a cheque listing: "( Filtro por Status = " and the status, " -- Filtro por
// Municipio = " and the municipality, " -- por Região = " and the region (each in double quotes,
// the last followed by a blank), then " -- por Data Vencimento)" ... " -- por Data Antecipado)"
// for the date columns 0 to 6.
QString FiltroCheques(const QString& status, const QString& municipio, const QString& regiao, int tipoData);
// "Período :" + start + " à " + end (short dates).
QString PeriodoCheques(const QDate& inicio, const QDate& fim);
// The eight band labels of a cheque listing: those of the receivables with `sufixo`, the
// seventh named "rl180_210" + sufixo when there is a suffix.
QStringList RotulosPrazo(const QString& sufixo);
// Each band sum as "R$ ##,##0.00" into those labels.
void EscrevePrazos(const TEstatisticaPrazo& prazos, Report& r, const QString& sufixo);
// "R$ 1.234,50 | 003"
QString TotalQuantidade(const Money& total, int quantidade);

}  // namespace rel_cheques
