// What the sales receipt layouts share: the heading lines over two rows ("Acréscimo" over
// "% Taxa"), the summary of a receipt listing (sums, average margin, rates, ticket, the two
// payment-type memos) computed from its own sums just before it prints, and the texts of the
// margins, rates and tickets with their fall-backs when the divisor is zero.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "platform/Money.h"
#include "reports/RelReceberLayouts.h"

namespace rel_cupom {

// ((net + exchanges) / cost x 100 - 100) as "0.00 %"; "0.00 %" when the cost is 0.
QString TextoMargem(const Money& liquido, const Money& troca, const Money& custo);
// part / whole x 100 as "0.00 %"; "0.00 %" when the whole is 0.
QString TextoPorcentagem(const Money& parte, const Money& todo);
// net / receipts as "#,##0.00"; "0.00" without receipts.
QString TextoTicket(const Money& liquido, int cupons);
// A value of a row as the report engine hands it (money, number or text).
Money Valor(const QVariant& v);
// "R$ #,##0.00"
QString Reais(const Money& valor);

// A column of a receipt layout; "Acréscimo|% Taxa" puts the second part under the first.
struct TColunaCupom {
    QString caption;
    QString field;
    qreal width;
    QString mask = QString();
    bool direita = false;
};
// Captions in `cab` from `y`, values in `det`; the values are named "RLDB" + prefixo + field.
void Colunas(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TColunaCupom>& colunas);

// A memo that prints its caption (when set) as its first line, then its lines.
ReportControl& MemoDescricao(ReportBand& b, const QString& nome, const QRectF& rect);

// The names of one receipt summary (a report summary or the day's group footer).
struct TNomesResumoCupom {
    QString sufixo;        // of the sum controls: rlSomaTotalBruto + sufixo ...
    QString memoTexto, memoValor;
    QString margem;        // empty: no average margin
    QString porcAcrescimo, porcDesconto;
    QString ticket;        // empty: no ticket
    QString quantidade = QStringLiteral("Quantidade de Cupom : ");
    bool detalhes = true;  // cost, pieces, exchange, item and global splits
};
// The summary band of a receipt listing over cdsCupomRel.
ReportBand& ResumoCupons(Report& r, ReportBand& b, const TNomesResumoCupom& n);

// The detail columns of the receipt listing (with or without the date and the salesperson).
std::vector<TColunaCupom> ColunasCupom(bool data, bool vendedor, bool numero, bool troco);

// The commission layout of a salesperson summary (RLReportComissao): the title with
// RLPeriodoComissao, a group per salesperson with its lines (`colunas`, the value and the
// commission last), the group's and the report's sums of the value and of the commission.
struct TComissao {
    QString titulo;
    std::vector<TColunaCupom> colunas;
    QString campoValor;
    QString rotuloGrupo, rotuloResumo;
};
Report& LayoutComissao(TfFormBaseRelatorio& f, TRLDataSource& fonte, const TComissao& c);

}  // namespace rel_cupom
