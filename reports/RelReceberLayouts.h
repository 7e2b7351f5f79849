// The building blocks of the receivables and payables report layouts: the title with its description
// labels, the column lines of a detail (or of a group header that repeats them on every page),
// a group with its header fields and its footer sums, the summary with the sums, the default
// rate, the term statistics and the average term, and the detail that prints the company
// name when there is one and the client's name otherwise.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "formparts/uFormBaseRelatorio.h"

class ReportBand;

namespace rel_receber {

extern const QString kValor;  // "#,##0.00"

// The description labels of a title, in order: period, client and salesperson, filters (an
// empty name: no such line).
struct TRotulosDescricao {
    QString periodo, clienteVendedor, filtro;
};

// The title band: `titulo` in `rotuloTitulo` and the description labels below it (plus any
// `extras`, one line each).
ReportBand& Titulo(TfFormBaseRelatorio& f, Report& r, const QString& banda, const QString& rotuloTitulo, const QString& titulo,
                   const TRotulosDescricao& rotulos, const QStringList& extras = {});

// Captions in `cab` at `y` and the values in `det`, side by side; the captions are named
// "rlCap" + prefixo + n and the values "RLDB" + prefixo + field, unless named here.
struct TColuna {
    QString caption;
    QString field;
    qreal width;
    bool dinheiro = false;
    QString nomeCaption = QString();  // the caption's name when the parameter form changes it
    QString nomeValor = QString();    // the value's name when the parameter form changes it
};
void Colunas(ReportBand& cab, qreal y, ReportBand& det, const QString& prefixo, const std::vector<TColuna>& colunas);
// The receivables' value columns of the grouped listings, after the first one each layout
// names itself: instalment, due date, the four sums, document type, last payment, document.
std::vector<TColuna> ColunasValoresReceber();

// A group whose header prints `campos` (caption and field, side by side on its first line)
// and, below them, the captions of `colunas`, again at the top of every page the group goes on
// to; the values of `colunas` go into `det`.
struct TCampoCabecalho {
    QString caption, field;
    qreal x, width;
};
ReportBand& Grupo(Report& r, const QString& grupo, const QString& campoChave, const QString& banda,
                  const std::vector<TCampoCabecalho>& campos, ReportBand& det, const QString& prefixo,
                  const std::vector<TColuna>& colunas);

// The captions of the four sums of a listing's group footer: value, balance, total and paid.
struct TCaptionsSomas {
    QString valor, saldo, total, pago;
};
extern const TCaptionsSomas kSomasReceber;  // "Vl.Original: ", "Saldo: ", "Tot.Receber: ", "Tot.Recebido: "

// The group footer of the listings: `caption` and the sums of value, balance, total and paid.
ReportBand& RodapeSomas(Report& r, const QString& grupo, const QString& banda, const QString& sufixo, const QString& caption,
                        const TCaptionsSomas& captions = kSomasReceber);

// A page A4 landscape with the company header and footer laid across it again.
void Paisagem(TfFormBaseRelatorio& f, Report& r, const QString& sistemaLabel);

// A footer of sums of the given fields at the given x, each "#,##0.00" and bold, restarted by
// the band's own group (or over the report in a summary).
struct TSoma {
    QString nome, caption, field;
    qreal x, y, width = 160;
};
void Somas(ReportBand& b, const std::vector<TSoma>& somas);

// The four sums of a listing's summary (balance, value, total and paid), caption and name each.
struct TResumoListagem {
    QString saldo, valor, total, pago;
    QString nomeSaldo, nomeValor, nomeTotal, nomePago;
};

// The summary of a listing: "Quantidade de registros : ", the four sums, the default rate (of
// the balance over the total), the term statistics (labels with `sufixo`) and "Média do prazo :".
ReportBand& ResumoListagem(Report& r, const QString& banda, const QString& sufixo, const TResumoListagem& somas,
                           bool estatisticas, bool taxa);
// The receivables' summary: "Saldo a Receber : ", "Total V.Original : ", "Total a Receber : ",
// "Total Recebido : ".
ReportBand& ResumoReceber(Report& r, const QString& banda, const QString& sufixo, bool estatisticas = true, bool taxa = true);

// The detail shows `campoRazao` and hides `campoNome` when the trimmed company name is not
// empty, and the other way round.
void NomeOuRazao(Report& r, ReportBand& det, ReportControl& nome, ReportControl& razao, const QString& campoRazao);

}  // namespace rel_receber
