/*
 * Builds the two layouts shared by the registrations: a record sheet on RLReport and a landscape
 * list on RLReportLista. Derived forms pass only texts, a dataset name and field tables, which the
 * two static methods can supply for companies. The record reads dsRel, bound here by name, while
 * the list reads dsRelLista, which gets no dataset here and has to be bound before the list is
 * previewed.
 */
#include "reports/uRelFichaLista.h"
#include "data/reports/uDMRelClient.h"

TfRelFichaLista::TfRelFichaLista(QObject* owner, const QString& nome, const QString& cdsFicha, const QString& tituloFicha,
                                 const std::vector<TCampoFicha>& campos, const QString& tituloLista,
                                 const std::vector<TColunaRel>& colunas)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(nome);
    Report& r = RLReport();
    r.marginTop = 3;
    r.marginBottom = 5;
    // Only the record's source is bound here; changing dsRel later does not affect the list.
    dsRel.SetDataSet(DataSetRelatorio(cdsFicha));
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), tituloFicha);
    AddFicha(r, QStringLiteral("RLBandDetalhe"), campos);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    // The second layout has its own control and band names, with the suffix Lista on its bands, so
    // that lookups by name can tell the two apart.
    Report& l = AddLayout(QStringLiteral("RLReportLista"), QStringLiteral("rlSistema1"));
    l.setLandscape();
    l.marginLeft = 5;
    l.marginRight = 5;
    l.marginTop = 3;
    // The layout is given the address of a member of this form, so it must not be used after the
    // form is destroyed.
    l.setDataSource(&dsRelLista);
    AddTitulo(l, QStringLiteral("RLBandTituloLista"), QStringLiteral("rlTituloLista"), tituloLista);
    AddColunas(l, QStringLiteral("Lista"), colunas);
    AddQuantidadeRegistros(l, QStringLiteral("RLBandSumarioLista"), QStringLiteral("rlQuantidadeLista"));
}

std::vector<TCampoFicha> TfRelFichaLista::CamposEmpresa(const std::vector<std::pair<QString, QString>>& fones)
{
    std::vector<TCampoFicha> campos = {{QStringLiteral("Código ID"), QStringLiteral("ID"), 0, 0, 90},
                                       {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA"), 1, 0, 500},
                                       {QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL"), 2, 0, 580},
                                       {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 3, 0, 480},
                                       {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 3, 480, 100},
                                       {QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"), 4, 0, 300},
                                       {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 4, 300, 280},
                                       {QStringLiteral("Cidade"), QStringLiteral("NOME"), 5, 0, 360},
                                       {QStringLiteral("UF"), QStringLiteral("UF"), 5, 360, 60},
                                       {QStringLiteral("CEP"), QStringLiteral("CEP"), 5, 420, 120},
                                       {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 6, 0, 170},
                                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 6, 170, 130},
                                       {QStringLiteral("Inscrição Estadual"), QStringLiteral("INSESTADUAL"), 6, 300, 140},
                                       {QStringLiteral("Inscrição Municipal"), QStringLiteral("INSMUNICIPAL"), 6, 440, 140}};
    qreal x = 0;
    for (const auto& [caption, campo] : fones) {
        campos.push_back({caption, campo, 7, x, 170});
        x += 170;
    }
    return campos;
}

// The widths add up to 980, well over the 680 of a record line with four phones, which is why they
// suit the landscape list. Only FONE1 and CELULAR1 are listed; the other phones appear on the
// record alone.
std::vector<TColunaRel> TfRelFichaLista::ColunasEmpresa()
{
    return {{QStringLiteral("Código ID"), QStringLiteral("ID"), 55},
            {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA"), 170},
            {QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL"), 200},
            {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 180},
            {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 55},
            {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 100},
            {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 100},
            {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 120}};
}
