/*
 * Creates the code filter rows inside a parameter form, fills them from the lookup forms and
 * describes the active ones as text. Each lookup writes both the code and the description of its
 * row, so the two stay in step. Whether a row filters is read from the code edit itself, with no
 * separate flag.
 */
#include "reports/FiltrosCodigoRel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaVendedor.h"
#include "reports/ParamRelComum.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "formparts/EscolhaProduto.h"
#include "shell/base/FormBaseHooks.h"

// Null widgets are skipped because a row may lack one: the sub-sector has no lookup button.
void TFiltrosCodigoRel::TLinha::SetVisible(bool v) const
{
    for (QWidget* w : std::initializer_list<QWidget*>{rotulo, codigo, localiza, descricao, paraTodos})
        if (w) w->setVisible(v);
}

// Only an asterisk switches a row off, with or without blanks around it; an empty edit would count
// as active. A row whose widgets were never created is inactive.
bool TFiltrosCodigoRel::TLinha::Ativo() const { return codigo && codigo->text().trimmed() != QLatin1String("*"); }

void TFiltrosCodigoRel::TLinha::Limpa() const { TfFormBaseParamRelatorio::LimpaCodigo(codigo, descricao); }

std::optional<int> TFiltrosCodigoRel::Codigo(const TLinha& l) { return TfFormBaseParamRelatorio::CodigoFiltro(l.codigo); }

// The form is the QObject parent, so this object is destroyed with it. Rows are created in a fixed
// order from linha, and the supplier row keeps its grid place while hidden.
TFiltrosCodigoRel::TFiltrosCodigoRel(TfFormBaseParamRelatorio* form, QGridLayout* grade, int linha) : QObject(form), form_(form)
{
    auto cria = [&](int n, const QString& rotulo, TLinha& l) {
        const TfFormBaseParamRelatorio::TLinhaCodigo c = form->AdicionaLinhaCodigo(grade, linha + n, rotulo, false);
        l.codigo = c.codigo;
        l.localiza = c.localiza;
        l.descricao = c.descricao;
        l.paraTodos = c.paraTodos;
        // The form does not return the caption label, so it is taken back from column 0 of the
        // grid, where it has to be.
        l.rotulo = qobject_cast<QLabel*>(grade->itemAtPosition(linha + n, 0)->widget());
    };
    cria(0, QStringLiteral("Código do Cliente"), Cliente);
    cria(1, QStringLiteral("Código Vendedor(a)"), Vendedor);
    cria(2, QStringLiteral("Código do Produto"), Produto);
    cria(3, QStringLiteral("Código do Fornecedor"), Fornecedor);
    cria(4, QStringLiteral("Código do Setor"), Setor);
    cria(5, QStringLiteral("Código do Sub-Setor"), SubSetor);
    // The sector lookup fills the sub-sector too, so this row needs no button. Clearing the
    // pointer after hiding it keeps SetVisible(true) from showing the button again.
    SubSetor.localiza->hide();
    SubSetor.localiza = nullptr;
    Fornecedor.SetVisible(false);
    auto liga = [this](QPushButton* b, void (TFiltrosCodigoRel::*m)()) {
        connect(b, &QPushButton::clicked, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
    };
    liga(Cliente.localiza, &TFiltrosCodigoRel::LocalizaCliente);
    liga(Vendedor.localiza, &TFiltrosCodigoRel::LocalizaVendedor);
    liga(Produto.localiza, &TFiltrosCodigoRel::LocalizaProduto);
    liga(Fornecedor.localiza, &TFiltrosCodigoRel::LocalizaFornecedor);
    liga(Setor.localiza, &TFiltrosCodigoRel::LocalizaSetor);
    // A sub-sector makes no sense without its sector, so this clears it as well. Calling
    // Setor.Limpa() directly does not do this.
    connect(Setor.paraTodos, &QPushButton::clicked, this, [this] { SubSetor.Limpa(); });
}

// A cancelled lookup returns nothing and leaves the row as it was; the salesperson and supplier
// lookups behave the same way.
void TFiltrosCodigoRel::LocalizaCliente()
{
    if (auto c = EscolheCliente(form_)) {
        Cliente.codigo->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        Cliente.descricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TFiltrosCodigoRel::LocalizaVendedor()
{
    TfConsultaVendedor consulta(form_);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        Vendedor.codigo->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        Vendedor.descricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// The choice is not returned but read from the current row of cdsConsProduto, so it must be copied
// before that dataset moves. Any outcome other than a product leaves the row unchanged.
void TFiltrosCodigoRel::LocalizaProduto()
{
    if (controles_estoque::EscolheProduto(form_) != controles_estoque::TEscolhaProduto::Produto) return;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    Produto.codigo->setText(p.FieldByName(QStringLiteral("ID")).AsString());
    Produto.descricao->setText(p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
}

void TFiltrosCodigoRel::LocalizaFornecedor()
{
    TfConsultaFornecedor consulta(form_);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA")})) {
        Fornecedor.codigo->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        Fornecedor.descricao->setText((*v)[QStringLiteral("NOMEFANTASIA")].toString());
    }
}

// Both rows are passed, so one choice can set sector and sub-sector together. SetorSempreArvore is
// read at each click, so a form can set it after construction.
void TFiltrosCodigoRel::LocalizaSetor()
{
    LocalizaSetorSubSetor(form_, Setor.codigo, Setor.descricao, SubSetor.codigo, SubSetor.descricao, SetorSempreArvore);
}

QString TFiltrosCodigoRel::TextoParametros() const
{
    QString s;
    // Points at the rows instead of copying them. Only the client prefix lacks a leading space, so
    // with just a salesperson active the text starts with a blank: " |Vendedor = 3-VERA". The
    // supplier row is not included.
    const std::pair<const TLinha*, const char*> linhas[] = {{&Cliente, "|Cliente = "},  {&Vendedor, " |Vendedor = "},
                                                            {&Produto, " |Produto = "}, {&Setor, " |Setor = "},
                                                            {&SubSetor, " |Sub-Setor = "}};
    for (const auto& [l, prefixo] : linhas)
        if (l->Ativo())
            s += QString::fromLatin1(prefixo) + l->codigo->text().trimmed() + QStringLiteral("-") + l->descricao->text();
    return s;
}

// Shorter form with codes only, covering just client and salesperson; it is empty when both are
// set to all.
QString TFiltrosCodigoRel::TextoOutros() const
{
    QString s;
    if (Cliente.Ativo()) s += QStringLiteral(" | Cliente = ") + Cliente.codigo->text().trimmed();
    if (Vendedor.Ativo()) s += QStringLiteral(" | Vendedor(a) = ") + Vendedor.codigo->text().trimmed();
    return s;
}
