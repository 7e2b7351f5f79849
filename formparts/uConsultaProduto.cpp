/*
 * Finds products for the current company and hands the chosen one on with its stock row. A search
 * turns the controls into one condition in CondicaoLocalizar, LocalizarInformacoes runs it into
 * cdsConsProdutoRes, and mostraColunas then labels and selects the grid columns. On closing,
 * FormClose takes the ID of the current row and loads that product into cdsConsProduto, where
 * EscolheProduto looks to tell its caller how the choice ended. ListarCampoTipoProd runs parallel
 * to comboTipoProd, so both have to be filled together.
 */
#include "formparts/uConsultaProduto.h"
#include "formparts/EscolhaProduto.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Money.h"
#include "formparts/CadastroControles.h"
#include "formparts/ProdutosComum.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace uconsultaproduto {

const QString kMsgGeral = QStringLiteral(" Pesquisa produtos em geral. ");
const QString kMsgNormal = QStringLiteral(" Não pesquisa produtos tipo \"SERVIÇO\" ");
const QString kMsgServico = QStringLiteral(" Pesquisa somente produtos tipo \"SERVIÇO\" ");

// The values are the positions of the entries in cboxFiltroTipoProduto, so this order and the
// addItems call in the constructor must change together.
enum Filtro { kNenhum = 0, kNormal = 1, kServico = 2 };

// The search fields and the column each searches.
struct Campo {
    const char* caption;
    const char* coluna;
};
// The captions fill cbxCampos and are also the key by which CondicaoLocalizar finds the column, so
// they must stay distinct even when case is ignored. "Código do Fornecedor" is compared literally
// in cbxCamposChange as well.
const Campo kCampos[] = {
    {"Descrição Longa", "P.DESCRICAOLONGA"},     {"Descrição Curta", "P.DESCRICAOECF"},
    {"Referencia do Fabricante", "P.REFFABRICANTE"}, {"Nome Fornecedor", "F.NOMEFANTASIA"},
    {"Código de Barra", "P.CODBAR"},             {"Código do Fornecedor", "PF.ID_FORNECEDOR"},
    {"Preço de Venda", "PE.PRVENDA"},             {"Marca / Fabricante", "M.DESCRICAO"},
};

}  // namespace uconsultaproduto

TfConsultaProduto::TfConsultaProduto(QWidget* parent) : TfFormBaseConsulta(parent)
{
    using namespace uconsultaproduto;
    setObjectName(QStringLiteral("fConsultaProduto"));
    setWindowTitle(QStringLiteral("Consulta Produto"));
    resize(1000, 540);
    for (const Campo& c : kCampos) cbxCampos->addItem(QString::fromUtf8(c.caption));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Filtro por Produto ou Serviço: "), this));
    cboxFiltroTipoProduto = new QComboBox(this);
    cboxFiltroTipoProduto->setObjectName(QStringLiteral("cboxFiltroTipoProduto"));
    cboxFiltroTipoProduto->addItems({QStringLiteral("Nenhum"), QStringLiteral("Produto Normal"), QStringLiteral("Produto Tipo Serviço")});
    linha->addWidget(cboxFiltroTipoProduto);
    linha->addWidget(new QLabel(QStringLiteral("Filtro por Tipo de Produto "), this));
    comboTipoProd = new QComboBox(this);
    comboTipoProd->setObjectName(QStringLiteral("comboTipoProd"));
    comboTipoProd->setMinimumWidth(200);
    linha->addWidget(comboTipoProd);
    pMensagem = new QLabel(this);
    pMensagem->setObjectName(QStringLiteral("pMensagem"));
    pMensagem->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    linha->addWidget(pMensagem, 1);
    if (auto* root = qobject_cast<QVBoxLayout*>(layout())) root->insertLayout(1, linha);
    // activated fires for a user's choice but not for setCurrentText or setCurrentIndex, which is
    // why code that presets the field has to call cbxCamposChange itself.
    connect(cbxCampos, &QComboBox::activated, this, [this] { cbxCamposChange(); });
    connect(cboxFiltroTipoProduto, &QComboBox::activated, this, [this] { cboxFiltroTipoProdutoChange(); });
    if (DMClient) {
        SetDsPrinc(DMClient->cdsConsProdutoRes);
        // Labels and visible columns apply to the fields the dataset has at that moment, so they
        // are set again when its structure changes.
        connect(DMClient->cdsConsProdutoRes, &TClientDataSet::structureChanged, this, [this] { mostraColunas(); });
    }
}

// bNotaEntrada swaps the sale price for the purchase price, so one of the two is shown. The flag
// is read at each call, and since FormShow calls this too, a caller may still set it after a
// preset search, as long as the form is not yet shown.
void TfConsultaProduto::mostraColunas()
{
    produtos_comum::RotulaCampos(DMClient ? DMClient->cdsConsProdutoRes : nullptr,
                                 {{"ID", "Código"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição"},
                                  {"REFFABRICANTE", "Ref. Fabricante"}, {"PRVENDA", "Preço Venda"}, {"PRCOMPRA", "Preço Compra"},
                                  {"ESTOQUE", "Estoque"}, {"MARCA", "Marca"}},
                                 {"PRVENDA", "PRCOMPRA", "PRCUSTO"});
    MostraSomenteColunas(Grid, {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
                                QStringLiteral("REFFABRICANTE"), bNotaEntrada ? QStringLiteral("PRCOMPRA") : QStringLiteral("PRVENDA"),
                                QStringLiteral("ESTOQUE"), QStringLiteral("MARCA")});
    Grid->resizeColumnsToContents();
}

// Puts the filters, the search field and the comparison back to their starting values. The code
// here neither clears edtPesquisa nor searches again, so it leaves a caller's preset text and rows
// alone.
void TfConsultaProduto::FormShow()
{
    using namespace uconsultaproduto;
    TfFormBaseConsulta::FormShow();
    cboxFiltroTipoProduto->setCurrentIndex(bSomenteServicos ? kServico : kNormal);
    pMensagem->setText(bSomenteServicos ? kMsgServico : kMsgNormal);
    TClientDataSet* tipos = DMClient2 ? DMClient2->cdsTIPOPRODUTO : nullptr;
    comboTipoProd->clear();
    ListarCampoTipoProd.clear();
    comboTipoProd->addItem(QStringLiteral("Nenhum"));
    // The 0 stands for "Nenhum" and keeps the list in step with the box. With types 5 and 8
    // loaded, the list is 0, 5, 8, and choosing position 2 filters by type 8.
    ListarCampoTipoProd << 0;
    if (tipos) {
        if (!tipos->Active()) tipos->Open();
        for (tipos->First(); !tipos->Eof(); tipos->Next()) {
            comboTipoProd->addItem(tipos->FieldByName(QStringLiteral("DESCRICAO")).AsString());
            ListarCampoTipoProd << tipos->FieldByName(QStringLiteral("ID")).AsInteger();
        }
    }
    comboTipoProd->setCurrentIndex(0);
    cbxCampos->setCurrentIndex(0);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    edtPesquisa->setFocus();
    mostraColunas();
}

void TfConsultaProduto::cbxCamposChange()
{
    // A supplier code is matched whole, because a search for a part would find 112 and 120 as well
    // when 12 is typed.
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentText() == QStringLiteral("Código do Fornecedor") ? tcIgual : tcContenha);
}

void TfConsultaProduto::cboxFiltroTipoProdutoChange()
{
    using namespace uconsultaproduto;
    const int i = cboxFiltroTipoProduto->currentIndex();
    pMensagem->setText(i == kServico ? kMsgServico : i == kNormal ? kMsgNormal : kMsgGeral);
}

// Joins the searched field, the product type, the product or service filter and two fixed rules.
// The fixed rules, active products and the current company, are added to every search, even one
// with empty text.
SqlFragment TfConsultaProduto::CondicaoLocalizar() const
{
    using namespace uconsultaproduto;
    SqlFragment f;
    const QString escolhido = cbxCampos->currentText();
    // With no comparison chosen the index is -1, and the search falls back to "contains".
    const int tipo = cboxTipoConsulta->currentIndex() < 0 ? tcContenha : cboxTipoConsulta->currentIndex();
    const QString texto = edtPesquisa->text();
    for (const Campo& c : kCampos) {
        if (QString::fromUtf8(c.caption).compare(escolhido, Qt::CaseInsensitive) != 0) continue;
        const QString coluna = QString::fromLatin1(c.coluna);
        if (coluna == QLatin1String("F.NOMEFANTASIA")) {
            // Any supplier linked to the product.
            const SqlFragment nome = CondicaoPesquisa(coluna, tipo, texto);
            // A product with three matching suppliers passes this test once, where a join would
            // return it three times. The empty case must be skipped: a bare exists would still
            // drop every product that has no supplier.
            if (!nome.isEmpty())
                f.append(SqlFragment(QStringLiteral(" and exists (select 1 from PRODUTO_FORNECEDOR PF2 inner join FORNECEDOR F "
                                                    "on F.ID = PF2.ID_FORNECEDOR where PF2.ID_PRODUTO = P.ID")
                                         + nome.sql + QLatin1Char(')'),
                                     nome.values));
        } else if (coluna == QLatin1String("PF.ID_FORNECEDOR")) {
            // The column in kCampos serves only to pick this branch. The SQL needs PF2, the alias
            // that exists inside the subquery.
            const SqlFragment id = CondicaoPesquisa(QStringLiteral("PF2.ID_FORNECEDOR"), tipo, texto, true);
            if (!id.isEmpty())
                f.append(SqlFragment(QStringLiteral(" and exists (select 1 from PRODUTO_FORNECEDOR PF2 where PF2.ID_PRODUTO = P.ID")
                                         + id.sql + QLatin1Char(')'),
                                     id.values));
        } else if (coluna == QLatin1String("PE.PRVENDA") && tipo == tcIgual) {
            // The company's own price, the one the list shows and the sale charges.
            bool ok = false;
            const Money preco = Money::parse(texto, &ok);
            // The price is bound as text with two decimals. Text that is no price becomes the
            // false condition 1=0, so the search finds nothing instead of ignoring what was typed.
            if (ok) f.andWhere(QStringLiteral("PE.PRVENDA = ?"), preco.toSqlText(2));
            else f.append(SqlFragment(QStringLiteral(" and 1=0")));
        } else if (coluna == QLatin1String("PE.PRVENDA")) {
            // Part of a price as the list shows it, typed the Brazilian way ("9,90", "1.234,5"):
            // compared with the price at two decimals written with a decimal point.
            QString numero = texto.trimmed();
            // With a comma present the dots are thousands separators and go first, then the comma
            // becomes the decimal point: "1.234,5" gives "1234.5". In the opposite order the new
            // point would be removed as well, giving "12345". Without a comma the text stays as
            // typed, so "9.90" keeps its point.
            if (numero.contains(QLatin1Char(','))) numero = numero.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            f.append(CondicaoPesquisa(QStringLiteral("CAST(PE.PRVENDA AS DECIMAL(18,2))"), tipo, numero, true));
        } else {
            f.append(CondicaoPesquisa(coluna, tipo, texto));
        }
        break;
    }
    // Position 0 is "Nenhum" and -1 an empty box, so neither filters. The box and its list are
    // empty until FormShow fills them, so a search run before that has no type filter.
    const int posTipo = comboTipoProd->currentIndex();
    if (posTipo > 0 && posTipo < ListarCampoTipoProd.size())
        f.andWhere(QStringLiteral("P.ID_TIPOPRODUTO = ?"), ListarCampoTipoProd[posTipo]);
    // "Nenhum" adds nothing and lets products and services through. The box stands there until
    // FormShow or a caller changes it.
    switch (cboxFiltroTipoProduto->currentIndex()) {
    case kNormal: f.append(SqlFragment(QStringLiteral(" and P.SERVICO = 'N'"))); break;
    case kServico: f.append(SqlFragment(QStringLiteral(" and P.SERVICO = 'S'"))); break;
    default: break;
    }
    f.append(SqlFragment(QStringLiteral(" and P.ATIVO = 'S'")));
    f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient ? DMClient->idEmpresa_DM : 0);
    return f;
}

bool TfConsultaProduto::LocalizarInformacoes()
{
    // Brings the message in line with the filter, which may have been changed in code without an
    // activated signal.
    cboxFiltroTipoProdutoChange();
    bool achou = false;
    {
        // Both objects live only as long as the query. The block ends before ShowMessage, so the
        // hourglass is gone while the user reads the message.
        produtos_comum::TEsperaProdutos espera(200);
        HourglassCursor cursor;
        achou = DMClient->LocalizaProdutoEmpresaCDS_Resumo(CondicaoLocalizar(), SqlFragment(QStringLiteral(" order by P.DESCRICAOLONGA")));
    }
    mostraColunas();
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro de produto foi localizado."));
    }
    return achou;
}

void TfConsultaProduto::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

// The listed row is only a summary, so the full product is loaded here by its ID, within the
// current company. This has to happen before anyone reads cdsConsProduto for the choice. With a
// closed or empty list there is no ID to load.
void TfConsultaProduto::FormClose()
{
    TClientDataSet* res = DMClient ? DMClient->cdsConsProdutoRes : nullptr;
    if (res && res->Active() && !res->IsEmpty()) {
        // The chosen product with the current company's stock row and prices.
        SqlFragment f;
        f.andWhere(QStringLiteral("P.ID = ?"), res->FieldByName(QStringLiteral("ID")).AsInteger());
        f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
        DMClient->LocalizaProdutoEmpresa(f);
    }
    if (DMClient2 && DMClient2->cdsTIPOPRODUTO) {
        // FormShow walks this shared dataset to its end, and reopening it drops that position.
        DMClient2->cdsTIPOPRODUTO->Close();
        DMClient2->cdsTIPOPRODUTO->Open();
    }
    TfFormBaseConsulta::FormClose();
}

void AvisoEstoque(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

namespace controles_estoque {

// Relies on FormClose having loaded the product by the time the modal call returns. Cancelada
// means the form was left without confirming, Nenhum that it was confirmed but no product is
// loaded, which the user is told here. On Produto the caller reads the current row of
// cdsConsProduto.
TEscolhaProduto EscolheProduto(QWidget* dono)
{
    TfConsultaProduto consulta(dono);
    Dialogs().ShowModal(&consulta);
    if (!consulta.Confirmou) return TEscolhaProduto::Cancelada;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (p.Active() && !p.IsEmpty()) return TEscolhaProduto::Produto;
    AvisoEstoque(QStringLiteral("Nenhum registro encontrado."));
    return TEscolhaProduto::Nenhum;
}

}  // namespace controles_estoque
