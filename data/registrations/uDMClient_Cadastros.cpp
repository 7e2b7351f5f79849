// The client data modules' routines of clients, suppliers, salespeople, payment forms, CFOP, ICMS, units.
// This file makes the datasets of the registrations and holds the routines of payment forms,
// CFOP, ICMS rates, units and the SMS accounts; the client routines are in
// uDMClient_Clientes.cpp, those of suppliers, salespeople and regions in uDMClient_Fornecedores.cpp.
#include "data/uDMClient.h"
#include "platform/DataSetProvider.h"
#include "data/uDMServer.h"
#include "data/registrations/CadastrosComum.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/SecretBox.h"

using namespace cadastros_comum;

namespace cadastros_rotinas {

// Opens `ds`; a database error reaches the caller.
void AbreCadastro(TClientDataSet& ds, const QString& sql, const QVariantList& values)
{
    // The wait cursor lasts until the function is left, whether by return or by exception.
    HourglassCursor cursor;
    ds.DisableControls();
    try {
        // The dataset is closed before its command changes, and the old parameters are cleared so
        // that values from an earlier query do not take the places of the new ones. The values
        // must come in the order of the question marks in `sql`.
        ds.Close();
        ds.SetCommandText(sql);
        ds.Params().Clear();
        for (const QVariant& v : values) ds.Params().Add(v);
        ds.Open();
    } catch (...) {
        // The controls are released on the failure path too; otherwise the grids and fields bound
        // to `ds` would stay disabled after an error.
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
}

const QString kRotuloSenhaSMS = QStringLiteral("Senha Empresa SMS");

}  // namespace cadastros_rotinas

using namespace cadastros_rotinas;

// ====================================================================== TDMClient

void TDMClient::criaDataSetsCadastros()
{
    // Clients.
    Calculado(*cdsCliente, QStringLiteral("xAtivo"), TFieldType::ftString, 3);
    // cdsCliente has to exist before this routine runs: here it only gains its calculated fields
    // and handler, while the search and lookup datasets below are created on the spot.
    Calculado(*cdsCliente, QStringLiteral("xPF_PJ"), TFieldType::ftString, 10);
    cdsCliente->OnCalcFields = cdsClienteCalcFields;
    // The condition ID = -1 is there to give the dataset the columns of CLIENTE without loading
    // clients. The search routines, such as LocalizaCliente, put their own query in its place.
    cdsConsCliente = AddDataSet(QStringLiteral("cdsConsCliente"), QStringLiteral("select * from CLIENTE where ID = -1"));
    Calculado(*cdsConsCliente, QStringLiteral("xAtivo"), TFieldType::ftString, 3);
    cdsConsCliente->OnCalcFields = cdsClienteCalcFields;
    cdsClienteLookup = AddDataSet(QStringLiteral("cdsClienteLookup"),
                                  QStringLiteral("select ID, ID_EMPRESA, NOME, RAZAO from CLIENTE where ID = -1"));
    sdsCliente = DataSetSql(server_, QStringLiteral("sdsCliente"), this);
    sdsClienteLookup = DataSetSql(server_, QStringLiteral("sdsClienteLookup"), this);
    sds_Con_2Camadas = DataSetSql(server_, QStringLiteral("sds_Con_2Camadas"), this);
    sdsAuxiliar = DataSetSql(server_, QStringLiteral("sdsAuxiliar"), this);

    // Suppliers and salespeople.
    cdsConsFornecedor = AddDataSet(QStringLiteral("cdsConsFornecedor"), QStringLiteral("select * from FORNECEDOR where ID = -1"));
    cdsFornecedor = AddDataSet(QStringLiteral("cdsFornecedor"), QStringLiteral("select * from FORNECEDOR where ID = -1"));
    Calculado(*cdsFornecedor, QStringLiteral("xPF_PJ"), TFieldType::ftString, 10);
    cdsFornecedor->OnCalcFields = cdsFornecedorCalcFields;
    cdsFornecedorTipo = AddDataSet(QStringLiteral("cdsFornecedorTipo"), QStringLiteral("select * from FORNECEDORTIPO order by DESCRICAO"));
    sdsFornecedor = DataSetSql(server_, QStringLiteral("sdsFornecedor"), this);
    cdsConsVendedor = AddDataSet(QStringLiteral("cdsConsVendedor"), QStringLiteral("select * from VENDEDOR where ID = -1"));
    // A lookup of the start-up thread: every salesperson, as the lookups of the forms read it.
    cdsVendedor = AddDataSet(QStringLiteral("cdsVendedor"), QStringLiteral("select * from VENDEDOR order by ID"));

    // Payment forms, CFOP, ICMS, units.
    cdsFormaPagamento = AddDataSet(QStringLiteral("cdsFormaPagamento"), QStringLiteral("select * from FORMAPAGAMENTO where ID = -1"));
    cdsFormaPagamento_Grupo = AddDataSet(QStringLiteral("cdsFormaPagamento_Grupo"),
                                         QStringLiteral("select * from FORMAPAGAMENTO_GRUPO order by DESCRICAO"));
    cdsTipoPagamento = AddDataSet(QStringLiteral("cdsTipoPagamento"), QStringLiteral("select * from TIPOPAGAMENTO order by ID"));
    // These names must match the first column of the table in cdsTipoPagamentoCalcFields, which
    // fills them from the flag columns. A field added here needs its pair there.
    for (const char* f : {"xVinculado", "xGerar_a_Receber", "xChama_Cheque", "xSomar_Caixa", "xGera_Cobranca"})
        Calculado(*cdsTipoPagamento, QString::fromLatin1(f), TFieldType::ftString, 3);
    cdsTipoPagamento->OnCalcFields = cdsTipoPagamentoCalcFields;
    cdsCFOP = AddDataSet(QStringLiteral("cdsCFOP"), QStringLiteral("select * from CFOP order by ID"));
    // The two widths fit the longest texts the handler gives: "Entrada" has 7 letters and
    // "Interestadual" has 13. A longer text in TextoOperacaoCFOP or TextoTipoTransacaoCFOP needs a
    // wider field here.
    Calculado(*cdsCFOP, QStringLiteral("xOperacao"), TFieldType::ftString, 7);
    Calculado(*cdsCFOP, QStringLiteral("xTipo_Transacao"), TFieldType::ftString, 13);
    cdsCFOP->OnCalcFields = cdsCFOPCalcFields;
    sdsCFOP = DataSetSql(server_, QStringLiteral("sdsCFOP"), this);
    sdsICMS = DataSetSql(server_, QStringLiteral("sdsICMS"), this);
    sdsUnidadeMedida = DataSetSql(server_, QStringLiteral("sdsUnidadeMedida"), this);
}

// Creates the unit dataset at the first call and hands back the same one afterwards. Code that
// needs cdsUnidadeMedida should come through here, since criaDataSetsCadastros does not make it
// and the pointer may still be null.
TClientDataSet* TDMClient::garanteUnidadeMedida()
{
    if (!cdsUnidadeMedida)
        cdsUnidadeMedida = AddDataSet(QStringLiteral("cdsUnidadeMedida"), QStringLiteral("select * from UNIDADEMEDIDA order by DESCRICAO"));
    return cdsUnidadeMedida;
}

// The code is trimmed first, so padding blanks do not matter, but the comparison is
// case-sensitive. An empty or unknown code gives "---" instead of an error.
QString TDMClient::TextoOperacaoCFOP(const QString& operacao)
{
    const QString o = operacao.trimmed();
    if (o == QLatin1String("E")) return QStringLiteral("Entrada");
    if (o == QLatin1String("S")) return QStringLiteral("Saída");
    return QStringLiteral("---");
}

// Works like TextoOperacaoCFOP: a trimmed, case-sensitive match on the stored five-letter code,
// with "---" for anything else, so a row with an unexpected code can still be shown.
QString TDMClient::TextoTipoTransacaoCFOP(const QString& tipoTransacao)
{
    const QString t = tipoTransacao.trimmed();
    if (t == QLatin1String("INTER")) return QStringLiteral("Interna");
    if (t == QLatin1String("INEST")) return QStringLiteral("Interestadual");
    if (t == QLatin1String("IMPOR")) return QStringLiteral("Importação");
    return QStringLiteral("---");
}

void TDMClient::cdsCFOPCalcFields(TClientDataSet& DataSet)
{
    DefineCalculado(DataSet, QStringLiteral("xOperacao"), TextoOperacaoCFOP(Texto(DataSet, QStringLiteral("OPERACAO"))));
    DefineCalculado(DataSet, QStringLiteral("xTipo_Transacao"), TextoTipoTransacaoCFOP(Texto(DataSet, QStringLiteral("TIPO_TRANSACAO"))));
}

// Fills each display field from its own flag column, pairing them by the table below. One display
// name differs from its column by more than the prefix: xChama_Cheque is read from
// CHAMA_CAD_CHEQUE_EXTERNO.
void TDMClient::cdsTipoPagamentoCalcFields(TClientDataSet& DataSet)
{
    static const std::pair<const char*, const char*> pares[] = {
        {"xVinculado", "VINCULADO"}, {"xGerar_a_Receber", "GERAR_A_RECEBER"}, {"xChama_Cheque", "CHAMA_CAD_CHEQUE_EXTERNO"},
        {"xSomar_Caixa", "SOMAR_CAIXA"}, {"xGera_Cobranca", "GERAR_COBRANCA"}};
    for (const auto& [calc, flag] : pares)
        DefineCalculado(DataSet, QString::fromLatin1(calc), SimNao(Texto(DataSet, QString::fromLatin1(flag))));
}

// Loads payment forms of the current company, or of all companies when asked. The extra condition
// is pasted after a complete where clause, so its text must begin with "and"; the company's value
// goes first in the list because its question mark precedes those of the fragment. A database
// error is thrown to the caller, not returned as false.
void TDMClient::SelectFormaPagamento(const SqlFragment& pSQLCompl, bool bTodasEmpresas)
{
    if (bTodasEmpresas)
        AbreCadastro(*cdsFormaPagamento,
                     QStringLiteral("select * from FORMAPAGAMENTO where 1 = 1 ") + pSQLCompl.sql + QStringLiteral(" order by DESCRICAO"),
                     pSQLCompl.values);
    else
        AbreCadastro(*cdsFormaPagamento,
                     QStringLiteral("select * from FORMAPAGAMENTO where ID_EMPRESA = ? ") + pSQLCompl.sql +
                         QStringLiteral(" order by DESCRICAO"),
                     QVariantList{idEmpresa_DM} + pSQLCompl.values);
}

// Loads one payment form with a named list of columns, and only when it belongs to the current
// company; an ID of another company leaves the dataset empty. A form that needs a further column
// must have it added to this list.
void TDMClient::SelectFormaPagamentoID(int iID)
{
    AbreCadastro(*cdsFormaPagamento,
                 QStringLiteral("select ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, ACRESCIMO, DESCONTO, FORMACALCULO, DATA_ALT, "
                                "GERACREDIARIO, COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA "
                                "from FORMAPAGAMENTO where ID = ? and ID_EMPRESA = ?"),
                 {iID, idEmpresa_DM});
}

// The groups are read without a company condition. "where 1=1" lets an extra condition starting
// with "and" be appended, and an empty fragment gives the whole list.
void TDMClient::SelectFormaPagamento_Grupo(const SqlFragment& pSQLCompl)
{
    AbreCadastro(*cdsFormaPagamento_Grupo,
                 QStringLiteral("select * from FORMAPAGAMENTO_GRUPO where 1=1 ") + pSQLCompl.sql + QStringLiteral(" order by DESCRICAO"),
                 pSQLCompl.values);
}

// Narrows the shared cdsCFOP to a single code. Whoever needs the full list afterwards has to call
// SelecionaListaCFOP, since both load the same dataset.
bool TDMClient::SelecionaCFOP(const QString& IDCFOP)
{
    return Seleciona(*cdsCFOP, QStringLiteral("select * from CFOP where ID = ?"), {IDCFOP}, QStringLiteral("Seleciona CFOP ID"));
}

bool TDMClient::SelecionaListaCFOP()
{
    sdsCFOP->Close();
    return Seleciona(*cdsCFOP, QStringLiteral("select * from CFOP order by ID"), {}, QStringLiteral("Seleciona CFOP"));
}

// Uses sds_Con_2Camadas as a scratch dataset and closes it before returning, so a result another
// routine left open there, such as that of LocalizaCliente_SDS, is gone after this call.
bool TDMClient::VerificarCFOPExite(const QString& sCFOP)
{
    const bool r = Seleciona(*sds_Con_2Camadas, QStringLiteral("select ID from CFOP where ID = ?"), {sCFOP},
                             QStringLiteral("Verifica se existe a CFOP..."));
    sds_Con_2Camadas->Close();
    return r;
}

// The rate is rounded to two decimals before the comparison: 17.5 travels as "17.50" and is cast
// back to a number by the database, so the match does not depend on the binary form of the double.
bool TDMClient::LocalizaICMS(double vTaxa)
{
    // The rate travels as text with a point, whatever the user's decimal separator.
    return Seleciona(*sdsICMS, QStringLiteral("select * from ICMS where PORCICMS = cast(? as numeric(15,2)) order by ID"),
                     {QString::number(vTaxa, 'f', 2)}, QStringLiteral("Localiza ICMS"));
}

// Finds units whose description contains the text, so "KG" would also match "KG10". The text is
// bound twice, once for the containment test and once for the ordering, and ID settles the order
// among the remaining matches.
bool TDMClient::LocalizaUnidadeMedida(const QString& sUnidade)
{
    // The unit described exactly as the text comes first: the NF-e import takes the first row.
    return Seleciona(*sdsUnidadeMedida,
                     QStringLiteral("select ID, DESCRICAO, MULTIPLICADOR from UNIDADEMEDIDA where position(? in DESCRICAO) > 0 "
                                    "order by case when DESCRICAO = ? then 0 else 1 end, ID"),
                     {sUnidade, sUnidade}, QStringLiteral("Localiza unidade medida"));
}

bool TDMClient::LocalizaUnidadesdeMedidas()
{
    TClientDataSet& ds = *garanteUnidadeMedida();
    // A filter left on by an earlier user of the dataset would hide units from this full list.
    ds.SetFiltered(false);
    // Replaces the query the dataset was created with: the rows now come by ID instead of by
    // description, and with these four columns only.
    return Seleciona(ds, QStringLiteral("select ID, DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA from UNIDADEMEDIDA order by ID"), {},
                     QStringLiteral("Localiza unidade medida"));
}

// ====================================================================== TDMClient2

void TDMClient2::criaDataSetsCadastros()
{
    cdsClienteFilhos = AddDataSet(QStringLiteral("cdsClienteFilhos"), QStringLiteral("select * from CLIENTEFILHOS where ID = -1"));
    Calculado(*cdsClienteFilhos, QStringLiteral("xIdadeAtual"), TFieldType::ftInteger, 0);
    // Computes the child's age on each calculation from the birth date and today's date. A missing
    // or null birth date gives an empty age, not 0, which would read as a newborn. The age
    // function is fetched through CalculaIdade at that moment, so a replacement set there is used
    // from then on.
    cdsClienteFilhos->OnCalcFields = [](TClientDataSet& ds) {
        TField* nasc = ds.FindField(QStringLiteral("DTNASCFILHOS"));
        DefineCalculado(ds, QStringLiteral("xIdadeAtual"),
                        nasc && !nasc->IsNull() ? QVariant(CalculaIdade()(nasc->AsDate(), Clock::Today())) : QVariant());
    };

    cdsVendedor_Regiao = AddDataSet(QStringLiteral("cdsVendedor_Regiao"), QStringLiteral("select * from VENDEDOR_REGIAO where ID = -1"));
    Calculado(*cdsVendedor_Regiao, QStringLiteral("lookupVendedor"), TFieldType::ftString, 50);
    // The name comes from the first module's cdsVendedor, which this handler does not open: while
    // that dataset is closed the name stays empty. The lookup needs both ID and company, because
    // copying a client into another company passes the same salesperson ID for the new company.
    cdsVendedor_Regiao->OnCalcFields = [this](TClientDataSet& ds) {
        QVariant nome;
        TField* v = ds.FindField(QStringLiteral("ID_VENDEDOR"));
        TField* e = ds.FindField(QStringLiteral("ID_EMPRESA"));
        if (v && e && main_ && main_->cdsVendedor && main_->cdsVendedor->Active())
            nome = main_->cdsVendedor->Lookup(QStringLiteral("ID;ID_EMPRESA"), {v->AsInteger(), e->AsInteger()}, QStringLiteral("NOME"));
        ds.FieldByName(QStringLiteral("lookupVendedor")).SetValue(nome);
    };

    // Its rows take their keys from the region they belong to.
    cdsVendedor_Regiao_Municipio = AddDataSet(QStringLiteral("cdsVendedor_Regiao_Municipio"),
                                              QStringLiteral("select * from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = -1"));
    // The table has no key of its own: a city row is its region, company, salesperson and municipality.
    if (cdsVendedor_Regiao_Municipio->Provider())
        cdsVendedor_Regiao_Municipio->Provider()->SetKeyFields(
            {QStringLiteral("ID_REGIAO"), QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_VENDEDOR"), QStringLiteral("ID_MUNICIPIO")});
    Calculado(*cdsVendedor_Regiao_Municipio, QStringLiteral("lookupMunicipio"), TFieldType::ftString, 40, QStringLiteral("ID_REGIAO"));
    Calculado(*cdsVendedor_Regiao_Municipio, QStringLiteral("lookupVendedor"), TFieldType::ftString, 50);
    Calculado(*cdsVendedor_Regiao_Municipio, QStringLiteral("lookupUF"), TFieldType::ftString, 2);
    // Town, state and salesperson are taken from datasets of the first module that are already
    // open; nothing is queried per row. The town part and the salesperson part are tested
    // separately, so one can be filled while the other stays empty.
    cdsVendedor_Regiao_Municipio->OnCalcFields = [this](TClientDataSet& ds) {
        QVariant cidade, uf, nome;
        TField* m = ds.FindField(QStringLiteral("ID_MUNICIPIO"));
        TField* v = ds.FindField(QStringLiteral("ID_VENDEDOR"));
        TField* e = ds.FindField(QStringLiteral("ID_EMPRESA"));
        if (m && main_ && main_->cdsMunicipio && main_->cdsMunicipio->Active()) {
            cidade = main_->cdsMunicipio->Lookup(QStringLiteral("ID"), {m->AsInteger()}, QStringLiteral("NOMEACENTUADO"));
            uf = main_->cdsMunicipio->Lookup(QStringLiteral("ID"), {m->AsInteger()}, QStringLiteral("UF"));
        }
        if (v && e && main_ && main_->cdsVendedor && main_->cdsVendedor->Active())
            nome = main_->cdsVendedor->Lookup(QStringLiteral("ID;ID_EMPRESA"), {v->AsInteger(), e->AsInteger()}, QStringLiteral("NOME"));
        // The three fields are set even when a lookup did not run, in which case they receive an
        // empty value.
        ds.FieldByName(QStringLiteral("lookupMunicipio")).SetValue(cidade);
        ds.FieldByName(QStringLiteral("lookupVendedor")).SetValue(nome);
        ds.FieldByName(QStringLiteral("lookupUF")).SetValue(uf);
    };

    cdsFormaPagamento_TipoPagamento = AddDataSet(QStringLiteral("cdsFormaPagamento_TipoPagamento"),
                                                 QStringLiteral("select * from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = -1"));
    Calculado(*cdsFormaPagamento_TipoPagamento, QStringLiteral("lookupTipoPagamento"), TFieldType::ftString, 30,
              QStringLiteral("ID_FORMAPAGAMENTO"));
    // ID and DESCRICAO repeat the linked payment type under the column names cdsTipoPagamento
    // itself uses, so a reader of either dataset can ask for the same two fields. This ID is the
    // payment type's, not a key of the link row.
    Calculado(*cdsFormaPagamento_TipoPagamento, QStringLiteral("ID"), TFieldType::ftInteger, 0);
    Calculado(*cdsFormaPagamento_TipoPagamento, QStringLiteral("DESCRICAO"), TFieldType::ftString, 30);
    cdsFormaPagamento_TipoPagamento->OnCalcFields = [this](TClientDataSet& ds) {
        TField* t = ds.FindField(QStringLiteral("ID_TIPOPAGAMENTO"));
        QVariant descricao;
        // The description needs the first module's payment types to be open;
        // Seleciona_FormaPagamento_TipoPagamentoID opens them before loading these rows. The
        // calculated ID does not depend on that lookup.
        if (t && !t->IsNull() && main_ && main_->cdsTipoPagamento && main_->cdsTipoPagamento->Active())
            descricao = main_->cdsTipoPagamento->Lookup(QStringLiteral("ID"), {t->AsInteger()}, QStringLiteral("DESCRICAO"));
        ds.FieldByName(QStringLiteral("lookupTipoPagamento")).SetValue(descricao);
        ds.FieldByName(QStringLiteral("ID")).SetValue(t && !t->IsNull() ? QVariant(t->AsInteger()) : QVariant());
        ds.FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    };

    cdsSMS_CLIENTES = AddDataSet(QStringLiteral("cdsSMS_CLIENTES"), QStringLiteral("select * from SMS_CLIENTES where ID = -1"));
    cdsEmpresas_SMS = AddDataSet(QStringLiteral("cdsEmpresas_SMS"), QStringLiteral("select * from EMPRESAS_SMS order by ID"));
    // A password the form puts in clear is stored protected.
    cdsEmpresas_SMS->BeforePost = [](TClientDataSet& ds) {
        TField* senha = ds.FindField(QStringLiteral("SENHA"));
        // The test for an already protected value matters when a row is posted again after a
        // change to another field: without it the stored password would be protected a second
        // time. Null and empty passwords are left as they are.
        if (senha && !senha->IsNull() && !senha->AsString().isEmpty() && !IsProtectedSecret(senha->AsString()))
            senha->SetAsString(ProtectSecret(senha->AsString()));
    };
    sds_Con_2Camadas = DataSetSql(server_, QStringLiteral("sds_Con_2Camadas"), this, QStringLiteral("sds_Con_2Camadas_DM2"));
}

bool TDMClient2::Seleciona_FormaPagamento_TipoPagamentoID(int iID)
{
    // The payment types are opened first because the calculated fields of the rows loaded next
    // look their descriptions up there. An open dataset is left alone, and the returned value is
    // that of the second query only.
    if (main_ && main_->cdsTipoPagamento && !main_->cdsTipoPagamento->Active())
        Seleciona(*main_->cdsTipoPagamento, QStringLiteral("select * from TIPOPAGAMENTO order by ID"), {},
                  QStringLiteral("Seleciona ID FORMAPAGAMENTO/TIPOPAGAMENTO"));
    return Seleciona(*cdsFormaPagamento_TipoPagamento,
                     QStringLiteral("select * from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = ?"), {iID}, QStringLiteral("Seleciona ID FORMAPAGAMENTO/TIPOPAGAMENTO"));
}

bool TDMClient2::SelecionaSmsClientes()
{
    return Seleciona(*cdsSMS_CLIENTES, QStringLiteral("select * from SMS_CLIENTES"), {}, QStringLiteral("Seleciona SMS CLIENTES SMS"));
}

bool TDMClient2::SelecionarEmpresaSMS(int nIDEmpresa)
{
    return Seleciona(*cdsEmpresas_SMS, QStringLiteral("select * from EMPRESAS_SMS where ID = ?"), {nIDEmpresa},
                     QStringLiteral("Seleciona Empresa SMS"));
}

namespace cadastros_rotinas {
// The clear text of a stored password; empty after a message when this computer cannot read it.
QString RevelaSenhaSMS(const QString& guardada)
{
    // Only ESecretBox is handled here. The user is told to type the password again and the caller
    // gets an empty text, which it cannot tell from a password that was never stored.
    try {
        return RevealSecret(guardada.trimmed());
    } catch (const ESecretBox&) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA senha da empresa de SMS não pode ser lida neste computador.\n"
                                   "Informe a senha novamente."));
    }
    return QString();
}
}  // namespace cadastros_rotinas

QString TDMClient2::SenhaEmpresaSMS(int nIDEmpresaSMS)
{
    // Reads the password straight from the table by ID, so the row current in cdsEmpresas_SMS does
    // not matter. A missing row or a null password gives an empty text without a message.
    const QVariant v = ConsultaValor(QStringLiteral("select SENHA from EMPRESAS_SMS where ID = ?"), {nIDEmpresaSMS}, kRotuloSenhaSMS);
    return v.isValid() && !v.isNull() ? RevelaSenhaSMS(v.toString()) : QString();
}

// Takes the password from the current row of cdsEmpresas_SMS instead of querying the table, so
// that dataset must be open and on the wanted account; when it is closed or empty the result is an
// empty text.
QString TDMClient2::SenhaEmpresaSMSAtual()
{
    if (!cdsEmpresas_SMS->Active() || cdsEmpresas_SMS->IsEmpty()) return QString();
    return RevelaSenhaSMS(Texto(*cdsEmpresas_SMS, QStringLiteral("SENHA")));
}

// This update goes directly to the table and so does not pass the BeforePost handler of
// cdsEmpresas_SMS; the password therefore has to be protected here. If protecting it fails, the
// error is shown and nothing is written.
bool TDMClient2::GravarSenhaEmpresaSMS(int nIDEmpresaSMS, const QString& sSenha)
{
    QString protegida;
    try {
        protegida = ProtectSecret(sSenha);
    } catch (const ESecretBox& e) {
        MostraErroSQL(kRotuloSenhaSMS, e.message());
        return false;
    }
    return ExecutaAlterando(QStringLiteral("update EMPRESAS_SMS set SENHA = ? where ID = ?"), {protegida, nIDEmpresaSMS}, kRotuloSenhaSMS);
}
