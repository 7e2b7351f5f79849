/*
 * Sums values by term, words filters and the default rate, fills payment memos and applies a
 * sector choice for report forms and layouts. AdicionaEstatisticaPrazo lays out the term labels;
 * DeDataSet then sums rows into bands through Faixa, and Escreve writes the sums into those
 * labels. Rotulos names the labels for both sides, so both must be given the same suffix. Walking
 * a dataset here moves its cursor, and the caller's row is not restored.
 */
#include "reports/ParamRelComum.h"

#include <QSet>

#include "shell/util/uFuncoes.h"

#include "data/uDMClient.h"
#include "platform/DialogService.h"
#include "formparts/ConsultaSetorProduto.h"
#include "formparts/uFormBaseParamRelatorio.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Formats.h"
#include "platform/report/Report.h"

#include <cmath>

// Both ends are settled first, so the division sees only 31 to 210 and the index stays within 0 to
// 7. Taking 1 off keeps a multiple of 30 in the lower band: 60 gives 59 / 30 = 1, while 61 gives
// 60 / 30 = 2.
int TEstatisticaPrazo::Faixa(int prazo)
{
    if (prazo <= 30) return 0;
    if (prazo >= 211) return 7;
    return std::min(6, (prazo - 1) / 30);
}

TEstatisticaPrazo TEstatisticaPrazo::DeDataSet(TClientDataSet& ds, const QString& campoPrazo, const QString& campoValor,
                                               const QString& campoChave)
{
    TEstatisticaPrazo e;
    if (!ds.Active()) return e;
    QSet<QString> vistos;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (!campoChave.isEmpty()) {
            const QString chave = ds.FieldByName(campoChave).AsString();
            // The loop's Next still runs after this skip. Keys compare as text, so rows with a
            // blank key share one key and only the first of them is added.
            if (vistos.contains(chave)) continue;
            vistos.insert(chave);
        }
        e.Adiciona(ds.FieldByName(campoPrazo).AsInteger(), ds.FieldByName(campoValor).AsMoney());
    }
    ds.First();
    return e;
}

QStringList TEstatisticaPrazo::Rotulos(const QString& sufixo)
{
    QStringList l;
    // The position is the band index from Faixa: 0 is rl30 and 7 is rl211. Callers index this list
    // up to kFaixas, so it must hold that many names.
    for (const char* n : {"rl30", "rl30_60", "rl60_90", "rl90_120", "rl120_150", "rl150_180", "rl181210", "rl211"})
        l << QString::fromLatin1(n) + sufixo;
    return l;
}

void TEstatisticaPrazo::Escreve(Report& r, const QString& sufixo) const
{
    const QStringList nomes = Rotulos(sufixo);
    for (int i = 0; i < kFaixas; ++i) r.control(nomes[i]).caption = FormataPrazoValor(soma[size_t(i)]);
}

QString FormataPrazoValor(const Money& valor) { return QStringLiteral("R$ ") + FormatCurr(QStringLiteral("##,##0.00"), valor); }

void AdicionaEstatisticaPrazo(ReportBand& b, qreal x, qreal y, const QString& sufixo)
{
    ReportControl& t = b.addLabel(QStringLiteral("rlEstatisticaPrazo") + sufixo, {x, y, 200, 14}, QStringLiteral("Estatística de Prazo :"));
    t.setBold();
    const char* const rotulos[] = {"Até 30 dias :",       "de 31 à 60 dias :",   "de 61 à 90 dias :",   "de 91 à 120 dias :",
                                   "de 121 à 150 dias :", "de 151 à 180 dias :", "de 181 à 210 dias :", "Acima de 211 dias :"};
    const QStringList nomes = TEstatisticaPrazo::Rotulos(sufixo);
    for (int i = 0; i < TEstatisticaPrazo::kFaixas; ++i) {
        // Bands run down the first column, then the second: band 5 is column 1, row 1, at x + 250
        // and y + 31.
        const qreal cx = x + (i / 4) * 250, cy = y + 16 + (i % 4) * 15;
        b.addLabel(QStringLiteral("rlCap") + nomes[i], {cx, cy, 110, 14}, QString::fromUtf8(rotulos[i]));
        b.addLabel(nomes[i], {cx + 112, cy, 120, 14}, QStringLiteral("R$ 0,00")).setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
}

QString DescricaoFiltros(const QString& abertura, const std::vector<std::pair<QString, QString>>& filtros, const QString& fecho)
{
    QString s = abertura;
    for (const auto& [prefixo, texto] : filtros) s += prefixo + QLatin1Char('"') + texto + QLatin1Char('"');
    return s + fecho;
}

QString TextoInadimplencia(double vencido, double total)
{
    const QString rotulo = QStringLiteral("Inadimplência Período : ");
    // A zero total is caught before the division; the finiteness test covers sums that are
    // themselves infinite or not a number. 25 overdue out of 200 gives 12.5.
    if (total == 0 || !std::isfinite(vencido / total)) return rotulo + QStringLiteral("0,00 %");
    return rotulo + FormatFloat(QStringLiteral("0.00 %"), vencido / total * 100);
}

void ComTaxaInadimplencia(ReportBand& b, ReportControl& rotulo, const ReportControl& saldo, const ReportControl& total)
{
    ReportControl* r = &rotulo;
    const ReportControl* s = &saldo;
    const ReportControl* t = &total;
    // Assigning beforePrint replaces the handler already there, so the earlier one is kept and
    // called first. The lambda holds plain pointers, so the three controls must live as long as
    // the band can print.
    auto anterior = b.beforePrint;
    b.beforePrint = [=](bool& print) {
        if (anterior) anterior(print);
        r->caption = TextoInadimplencia(s->resultDouble(), t->resultDouble());
    };
}

void PreencheMemosTipoPagamento(ReportControl& memoTexto, ReportControl& memoValor, const std::vector<TLinhaMemo>& cabecalho,
                                TClientDataSet& ds, const QString& campoDescricao, const QString& campoValor, int larguraTexto,
                                int larguraValor)
{
    memoTexto.lines.clear();
    memoValor.lines.clear();
    for (const TLinhaMemo& l : cabecalho) {
        memoTexto.lines << l.texto;
        memoValor.lines << l.valor;
    }
    // The heading is already written here, so a closed dataset leaves the memos with the heading
    // alone.
    if (!ds.Active()) return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Each row adds one line to both memos, which keeps text and amount side by side. At a
        // width of 30, an 8-letter description keeps 22 of its 40 dots.
        memoTexto.lines << CompletarTexto(ds.FieldByName(campoDescricao).AsString() + QString(40, QLatin1Char('.')), larguraTexto);
        // An amount is padded to its width but never cut: a cut one reads as another amount.
        memoValor.lines << FormatCurr(QStringLiteral("R$ #,##0.00"), ds.FieldByName(campoValor).AsMoney())
                               .leftJustified(larguraValor, QLatin1Char(' '), false);
    }
}


bool LocalizaSetorSubSetor(QWidget* owner, QLineEdit* setor, QLabel* descSetor, QLineEdit* subSetor, QLabel* descSubSetor,
                           bool arvore)
{
    const TEscolhaSetorSubSetor e = EscolheSetorSubSetor(owner, arvore);
    if (!e.Confirmou) return false;
    // The dataset checked follows the mode reported in e.Arvore, not the arvore argument. Without
    // DMClient the pointer is null and the next test ends in the message.
    TClientDataSet* linhas = DMClient ? (e.Arvore ? DMClient->sdsProdutoSetor : DMClient->cdsProdutoSetor) : nullptr;
    if (!linhas || !linhas->Active() || linhas->IsEmpty() || e.ID_Setor <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return false;
    }
    setor->setText(QString::number(e.ID_Setor));
    descSetor->setText(e.NomeSetor);
    // The sign of the code separates three cases: positive is a real sub-sector, negative stands
    // for products without one, and zero means none was chosen.
    if (e.ID_SubSetor > 0) {
        subSetor->setText(QString::number(e.ID_SubSetor));
        descSubSetor->setText(e.NomeSubSetor);
    } else if (e.ID_SubSetor < 0) {
        subSetor->setText(QStringLiteral("*"));
        descSubSetor->setText(QStringLiteral("Sem SubSetor"));
    } else {
        TfFormBaseParamRelatorio::LimpaCodigo(subSetor, descSubSetor);
    }
    return true;
}
