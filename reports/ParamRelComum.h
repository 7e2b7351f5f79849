// What the report parameter forms and their layouts share beyond the frame: the term
// statistics of a listing (eight bands of days, written into a layout's labels as
// "R$ ##,##0.00"), the filter line that quotes every combo's text, and the default rate of a
// summary band.
#pragma once

#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "platform/Money.h"

class Report;
class ReportBand;
class ReportControl;
class TClientDataSet;

// The sums of a value by term in days: up to 30 (negative terms too), 31-60, 61-90, 91-120,
// 121-150, 151-180, 181-210, 211 and more.
struct TEstatisticaPrazo {
    static constexpr int kFaixas = 8;
    std::array<Money, kFaixas> soma{};
    static int Faixa(int prazo);
    void Adiciona(int prazo, const Money& valor) { soma[size_t(Faixa(prazo))] += valor; }
    // Every row of `ds` from its first: `campoValor` by `campoPrazo`; with `campoChave`, the first
    // row of each key only (a document listed once per payment counts once).
    static TEstatisticaPrazo DeDataSet(TClientDataSet& ds, const QString& campoPrazo = QStringLiteral("Prazo"),
                                       const QString& campoValor = QStringLiteral("VALOR"), const QString& campoChave = QString());
    // The names of the eight labels of a layout: rl30, rl30_60 ... rl211, each followed by `sufixo`.
    static QStringList Rotulos(const QString& sufixo = QString());
    // Each sum as "R$ ##,##0.00" into its label.
    void Escreve(Report& r, const QString& sufixo = QString()) const;
};

// "R$ 1.234,50"
QString FormataPrazoValor(const Money& valor);

// "Estatística de Prazo :" with the eight captions and their labels (design text "R$ 0,00"),
// from (x, y) of the band, two columns of four.
void AdicionaEstatisticaPrazo(ReportBand& b, qreal x, qreal y, const QString& sufixo = QString());

// `abertura` + each pair as its prefix and the text in double quotes + `fecho`:
// DescricaoFiltros("Filtros por (", {{"Saldo = ", "Nenhum"}, {" -- por Documento = ", "BOLETO"}})
// gives "Filtros por (Saldo = "Nenhum" -- por Documento = "BOLETO")".
QString DescricaoFiltros(const QString& abertura, const std::vector<std::pair<QString, QString>>& filtros,
                         const QString& fecho = QStringLiteral(")"));

// "Inadimplência Período : " + overdue balance / total to receive x 100 as "0.00 %"; 0,00 % when
// there is nothing to receive. Set on `rotulo` just before the band prints, from the sums
// `vencido` (the balances of the instalments already overdue) and `total`.
void ComTaxaInadimplencia(ReportBand& b, ReportControl& rotulo, const ReportControl& vencido, const ReportControl& total);
QString TextoInadimplencia(double vencido, double total);

// The two memos of a summary per payment type: the heading lines (`cabecalho`, each a text of
// the left memo and one of the right), then per row of `ds` its description followed by forty
// dots, padded or cut to `larguraTexto`, and its value as "R$ #,##0.00" padded to
// `larguraValor` (never cut). The memos are cleared first; `ds` is walked from its first row.
struct TLinhaMemo {
    QString texto, valor;
};
void PreencheMemosTipoPagamento(ReportControl& memoTexto, ReportControl& memoValor, const std::vector<TLinhaMemo>& cabecalho,
                                TClientDataSet& ds, const QString& campoDescricao, const QString& campoValor, int larguraTexto,
                                int larguraValor);


// The sector lookup of the report parameter forms (the tree or the grid by the general setting
// CONSULTA_SETOR_ARVORE): a confirmed choice with a row puts the sector's code and name into
// `setor` / `descSetor` and the sub-sector's into `subSetor` / `descSubSetor` ("*" and the
// underscores when none was chosen, "*" and "Sem SubSetor" for the products without one);
// without a row: "Nenhum registro encontrado.". True when the filters changed.
class QWidget;
class QLineEdit;
class QLabel;
bool LocalizaSetorSubSetor(QWidget* owner, QLineEdit* setor, QLabel* descSetor, QLineEdit* subSetor, QLabel* descSubSetor,
                           bool arvore = false);
