/*
 * Sets up the client lookup: the base query form receives the searchable columns and a Pesquisa
 * function that limits the search to the current company and captions the result. An extra button
 * opens the client registration through a callback kept in AbreCadastroClientes, which has to be
 * stored before the dialog is built. EscolheCliente wraps the dialog in a single call for other
 * forms.
 */
#include "formparts/uConsultaCliente.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "shell/base/FormBaseHooks.h"

#include <QBoxLayout>
#include <QPushButton>

// The searched columns carry a table prefix because C.NOME, M.NOME and V.NOME share one name; the
// grid columns use the field names of the result instead.
TfConsultaCliente::TfConsultaCliente(QWidget* parent)
    : TfConsultaTabela(parent, QStringLiteral("fConsultaCliente"), QStringLiteral("Consulta Cliente"),
                       DMClient ? DMClient->cdsConsCliente : nullptr,
                       {{QStringLiteral("Código"), QStringLiteral("C.ID"), true, true},
                        {QStringLiteral("Nome do Cliente"), QStringLiteral("C.NOME")},
                        {QStringLiteral("CPF"), QStringLiteral("C.CPF")},
                        {QStringLiteral("RG"), QStringLiteral("C.RG")},
                        {QStringLiteral("Razão Social"), QStringLiteral("C.RAZAO")},
                        {QStringLiteral("CNPJ"), QStringLiteral("C.CNPJ")},
                        {QStringLiteral("Conjuge"), QStringLiteral("C.CONJUGE")},
                        {QStringLiteral("Municipio"), QStringLiteral("M.NOME")},
                        {QStringLiteral("Nome Vendedor(a)"), QStringLiteral("V.NOME")}},
                       1,
                       {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CPF"), QStringLiteral("RAZAO"),
                        QStringLiteral("CNPJ"), QStringLiteral("CIDADE"), QStringLiteral("NOMEVENDEDOR"),
                        QStringLiteral("ENDERECO"), QStringLiteral("ENDERECONUM"), QStringLiteral("xAtivo")})
{
    resize(1000, 520);
    PausaEsperaMs = 100;
    Pesquisa = [](const SqlFragment& condicao, const QString& coluna) {
        // Only the clients of the current company, ordered by the searched column.
        SqlFragment f(QStringLiteral(" and C.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM});
        f.append(condicao);
        // A column name cannot be a bound parameter, so `coluna` is joined as text and must be a
        // column such as those listed above.
        const bool achou = DMClient->LocalizaCliente(f, SqlFragment(QStringLiteral(" order by ") + coluna));
        TClientDataSet* ds = DMClient->cdsConsCliente;
        const std::pair<const char*, const char*> titulos[] = {
            {"ID", "Código"}, {"xAtivo", "Ativo"}, {"NOME", "Nome do Cliente"}, {"RAZAO", "Razão Social"}, {"CIDADE", "Municipio"},
            {"NOMEVENDEDOR", "Vendedor(a)"}, {"ENDERECO", "Endereço"}, {"ENDERECONUM", "Número"}};
        // The titles hold accented letters in narrow literals, hence fromUtf8: read as Latin-1,
        // the ó of Código would turn into two characters. A field missing from the result is
        // skipped.
        for (const auto& [campo, titulo] : titulos)
            if (TField* c = ds->FindField(QString::fromLatin1(campo))) c->SetDisplayLabel(QString::fromUtf8(titulo));
        return achou;
    };
    bbClientes = new QPushButton(QStringLiteral("&Clientes"), this);
    bbClientes->setObjectName(QStringLiteral("bbClientes"));
    bbClientes->setToolTip(QStringLiteral("Clientes"));
    bbClientes->setAutoDefault(false);
    // Tested once, at construction: a callback stored later does not enable the button of this
    // dialog.
    bbClientes->setEnabled(static_cast<bool>(AbreCadastroClientes()));
    // Beside "&Localizar" and "&Sair" on the query bar.
    if (auto* barra = qobject_cast<QBoxLayout*>(bbSair->parentWidget()->layout()->itemAt(0)->layout()))
        barra->insertWidget(barra->indexOf(bbSair), bbClientes, 0, Qt::AlignBottom);
    connect(bbClientes, &QPushButton::clicked, this, [this] { RunHandler([this] { bbClientesClick(); }); });
}

// Returns a reference to a function-local static, so one callback serves all dialogs, and
// assigning to the result installs it.
std::function<void(QWidget*)>& TfConsultaCliente::AbreCadastroClientes()
{
    static std::function<void(QWidget*)> f;
    return f;
}

void TfConsultaCliente::GridDblClick()
{
    // An empty result picks nothing: the caller would read a client that is not there.
    TClientDataSet* ds = dsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    TfConsultaTabela::GridDblClick();
}

void TfConsultaCliente::bbClientesClick()
{
    if (!AbreCadastroClientes()) return;
    // The dialog passes itself as the widget argument, and the grid's columns are set again once
    // the callback returns.
    AbreCadastroClientes()(this);
    MostraColunas();
}

// The dialog lives only for this call, so the caller receives values in a map and nothing that
// points into the dialog.
std::optional<QVariantMap> EscolheCliente(QWidget* owner, const QStringList& campos)
{
    TfConsultaCliente consulta(owner);
    return consulta.Escolhe(campos);
}
