// Client routines of the client data modules: finding, loading and counting clients, the
// duplicate-document check and the recipient lists of the mass messages, copying clients into
// other companies, and the client made from the issuer of an imported NF-e.
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/registrations/CadastrosComum.h"
#include "nfe/model/Emit.h"
#include "platform/Calendario.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace cadastros_comum;

namespace clientes_rotinas {

// The columns LocalizaCliente lists (and groups by, when it joins the regions).
const char* const kColunasLocalizaCliente =
    "C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO, "
    "C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, "
    "C.CNPJ, C.DTNASCIMENTO, C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE, "
    "C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.ATIVO, C.DATA_ALT, M.NOMEACENTUADO, CT.DESCRICAO, V.NOME, "
    "C.RENDA_FATURAMENTO, C.LIMITE_CREDITO, C.PF_PJ, C.VIP, C.LEMBRETE, M.NOME, "
    "C.ENDERECO_COBR, C.ENDERECONUM_COBR, C.COMPLEMENTO_COBR, C.BAIRRO_COBR, C.ID_MUNICIPIO_COBR, C.CEP_COBR, C.UF_COBR, "
    "C.ENDERECO_COMERC, C.ENDERECONUM_COMERC, C.COMPLEMENTO_COMERC, C.BAIRRO_COMERC, C.ID_MUNICIPIO_COMERC, "
    "C.CEP_COMERC, C.UF_COMERC, C.IE, C.ID_DESCONTO_VIP";

// The columns a copy into another company writes (every one but the key, DATA_ALT and OBS).
const QStringList& ColunasCopia()
{
    // The single source of column names and of their order: the constructor of CopiaCliente builds
    // both the column list and the question marks from it, and fonte collects the fields in the
    // same sequence. A column added here is copied without any other change, provided CLIENTE has
    // it.
    static const QStringList c = QStringLiteral(
        "ID_CLIENTETIPO ID_VENDEDOR NOME RAZAO ENDERECO ENDERECONUM COMPLEMENTO BAIRRO ID_MUNICIPIO CEP UF FONE1 FONE2 "
        "CELULAR1 CELULAR2 EMAIL1 EMAIL2 PF_PJ RG CPF CNPJ IE DTNASCIMENTO LOCALNASCIMENTO SEXO ESTCIVIL DTCADASTRO CONJUGE "
        "CPF_CONJUGE DTNASCCONJUGE DTCASAMENTO PAIDIZ MAEDIZ ATIVO ULTIMOVALORPAGO ULTIMOPAGTO ULTIMOMESPAGTO "
        "RENDA_FATURAMENTO LIMITE_CREDITO PROFISSAO DESCRICAO_LOCAL_COBR ENDERECO_COBR ENDERECONUM_COBR COMPLEMENTO_COBR "
        "BAIRRO_COBR ID_MUNICIPIO_COBR CEP_COBR UF_COBR DESCRICAO_LOCAL_COMERC ENDERECO_COMERC ENDERECONUM_COMERC "
        "COMPLEMENTO_COMERC BAIRRO_COMERC ID_MUNICIPIO_COMERC CEP_COMERC UF_COMERC EXPEDICAO_RG NACIONALIDADE "
        "PROFISSAO_CONJUGE RG_CONJUGE EXPEDICAO_RG_CONJUGE NACIONALIDADE_CONJUGE ID_GRAU_ESCOLAR ID_FORMACAO ID_OCUPACAO "
        "NAO_ENVIA_EMAIL NAO_ENVIA_SMS VIP LEMBRETE ID_PAIS ID_DESCONTO_VIP COD_MATRICULA_IMOVEL")
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return c;
}

// One prepared "update or insert" of a client into a company, run for row after row of a
// source dataset (the copy of every client prepares it once per company).
class CopiaCliente {
public:
    // Prepares the statement once for many rows. A failure does not throw: it is kept in erro_,
    // and each later call of executa returns false, so callers test only executa.
    explicit CopiaCliente(QSqlDatabase db) : q_(db)
    {
        const QStringList& cols = ColunasCopia();
        QString marcas = QStringLiteral("?, ?, ?");
        // The first three marks are for ID, ID_EMPRESA and DATA_ALT; one more follows for each
        // copied column, in step with the binding order in executa.
        for (int i = 0; i < cols.size(); ++i) marcas += QStringLiteral(", ?");
        // With "matching (ID, ID_EMPRESA)" the database updates the client if that company already
        // has the ID and inserts it otherwise. A copy can thus be repeated to refresh the data,
        // and the client keeps the same ID in each company.
        preparado_ = q_.prepare(QStringLiteral("update or insert into CLIENTE (ID, ID_EMPRESA, DATA_ALT, %1) values (%2) "
                                               "matching (ID, ID_EMPRESA)")
                                    .arg(cols.join(QStringLiteral(", ")), marcas));
        if (!preparado_) erro_ = textoErro(q_.lastError());
    }
    // The fields of the source, looked up once for the rows that follow.
    void fonte(TClientDataSet& ds)
    {
        // A column the dataset lacks is stored as a null pointer to keep the positions aligned.
        // Call this before executa; the pointers belong to `ds`, which must outlive their use
        // here.
        campos_.clear();
        for (const QString& c : ColunasCopia()) campos_.push_back(ds.FindField(c));
    }
    // Copies the row on which the source dataset stands at this moment, so a loop only has to move
    // the dataset between calls. The key and company come from the arguments, not from the row,
    // and DATA_ALT gets the present time.
    bool executa(int id, int empresa)
    {
        if (!preparado_) return false;
        q_.addBindValue(id);
        q_.addBindValue(empresa);
        q_.addBindValue(Clock::Now());
        // A column without a source field is bound as NULL, which on an update also overwrites
        // what the target row had there.
        for (TField* f : campos_) q_.addBindValue(f ? TDataSetProvider::ToDatabase(f->Value(), f->DataType()) : QVariant());
        if (q_.exec()) return true;
        erro_ = textoErro(q_.lastError());
        return false;
    }
    const QString& erro() const { return erro_; }

private:
    static QString textoErro(const QSqlError& e)
    {
        // The database's own text is preferred; the general error text stands in when the driver
        // supplies none.
        const QString t = e.databaseText().trimmed();
        return t.isEmpty() ? e.text().trimmed() : t;
    }
    QSqlQuery q_;
    bool preparado_ = false;
    QString erro_;
    std::vector<TField*> campos_;
};

const QString kRotuloCopia = QStringLiteral("Update/Insert Clientes");

// Shows the wait window of a search for as long as it lives.
class JanelaPesquisa {
public:
    // The text serves both as the content of the window and as the key that closes it, so the
    // object keeps its own copy until the destructor runs.
    explicit JanelaPesquisa(const QString& texto) : texto_(texto) { Dialogs().ProgressShown(texto_, texto_); }
    ~JanelaPesquisa() { Dialogs().ProgressClosed(texto_); }
    // A copy would close the window a second time, and the first destructor would close it too
    // early.
    JanelaPesquisa(const JanelaPesquisa&) = delete;
    JanelaPesquisa& operator=(const JanelaPesquisa&) = delete;

private:
    QString texto_;
};

// The table and column names a caller handed over, checked against the database: plain names of
// an existing table and of its columns. Empty `tabela` in the result when refused (after the message).
struct NomesDinamicos {
    QString tabela;
    QStringList campos;
    QString filtro;
};
// Table and column names cannot be bound as parameters, so they are compared with the database's
// own list before they enter the SQL text. An unknown table yields no columns and is refused in
// the same way as a malformed name. `sFiltro` may be null when the caller has no filter column.
NomesDinamicos ConfereNomes(TDMServer* server, const QString& sTabela, const QString& sCampos, const QString* sFiltro,
                            const QString& rotina)
{
    NomesDinamicos r;
    const QString tabela = sTabela.trimmed().toUpper();
    const QStringList colunas = NomeSimples(tabela) ? ColunasDaTabela(server->Conexao(), tabela) : QStringList();
    if (colunas.isEmpty()) {
        Dialogs().MessageDlg(QStringLiteral("Atenção... Tabela não permitida na consulta \"%1\": %2").arg(rotina, sTabela),
                             MsgType::Warning, mbOK);
        return r;
    }
    QStringList campos;
    for (const QString& c : sCampos.split(QLatin1Char(','))) {
        // A single refused column refuses the whole request, since the early return leaves
        // `tabela` empty.
        const QString ok = SqlParametros::ColunaPermitida(c, colunas, rotina);
        if (ok.isEmpty()) return r;
        campos << ok;
    }
    if (sFiltro) {
        r.filtro = SqlParametros::ColunaPermitida(*sFiltro, colunas, rotina);
        if (r.filtro.isEmpty()) return r;
    }
    // Filled in last, after the checks have passed: callers test only whether `tabela` is empty.
    r.tabela = tabela;
    r.campos = campos;
    return r;
}

// Whole years from birth to today, by the program's one age routine.
int IdadeEmAnos(const QDate& nascimento, const QDate& hoje)
{
    // An invalid date gives age 0 instead of reaching the age routine.
    if (!nascimento.isValid() || !hoje.isValid()) return 0;
    return CalcularIdade(TDateTime(nascimento), TDateTime(hoje));
}

}  // namespace clientes_rotinas

using namespace clientes_rotinas;

// ====================================================================== TDMClient

void TDMClient::cdsClienteCalcFields(TClientDataSet& DataSet)
{
    DefineCalculado(DataSet, QStringLiteral("xAtivo"), SimNao(Texto(DataSet, QStringLiteral("ATIVO"))));
    DefineCalculado(DataSet, QStringLiteral("xPF_PJ"), PessoaFisicaJuridica(Texto(DataSet, QStringLiteral("PF_PJ"))));
}

bool TDMClient::LocalizaCliente(const SqlFragment& pSqlCompl, const SqlFragment& sSqlOrdem)
{
    // A filter left from an earlier use would hide part of the new result.
    cdsConsCliente->SetFiltered(false);
    const QString colunas = QString::fromLatin1(kColunasLocalizaCliente);
    QString campos = colunas;
    // The constant carries no aliases because it is also used in the group by clause; the aliases
    // are put only into the copy used for the select. The searched text must match that part of
    // the constant exactly, or replace changes nothing and the columns Cidade, NomeClienteTipo and
    // NomeVendedor lose their names.
    campos.replace(QStringLiteral("M.NOMEACENTUADO, CT.DESCRICAO, V.NOME,"),
                   QStringLiteral("M.NOMEACENTUADO as Cidade, CT.DESCRICAO as NomeClienteTipo, V.NOME as NomeVendedor,"));
    // The city and the type are optional: a client without one is found all the same, with
    // that column empty.
    QString sql = QStringLiteral("select ") + campos
                  + QStringLiteral(" from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
                                   "left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO ");
    // With either module active, the salesperson is joined by ID and company and no grouping is
    // needed. In the other branch the grouping by the full column list folds the repeated rows: a
    // client whose salesperson has three regions appears once, not three times. A column added to
    // the select must therefore also be in the group by.
    if (bModuloEventos || bModuloLoteamento) {
        // So is the salesperson (of the client's company).
        sql += QStringLiteral("left join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA where 1=1 ")
               + pSqlCompl.sql + QLatin1Char(' ') + sSqlOrdem.sql;
    } else {
        // Listed through a region of its salesperson in the client's company; a salesperson
        // with several regions would list the client once per region.
        sql += QStringLiteral("inner join VENDEDOR V on V.ID = C.ID_VENDEDOR "
                              "left join VENDEDOR_REGIAO VR on VR.ID_EMPRESA = V.ID_EMPRESA and VR.ID_VENDEDOR = V.ID "
                              "where VR.ID_EMPRESA = C.ID_EMPRESA ")
               + pSqlCompl.sql + QStringLiteral(" group by ") + colunas + QLatin1Char(' ') + sSqlOrdem.sql;
    }
    cdsConsCliente->DisableControls();
    // The values are joined in the order in which their fragments stand in the SQL, condition
    // before ordering.
    const bool r = Seleciona(*cdsConsCliente, sql, pSqlCompl.values + sSqlOrdem.values, QStringLiteral("Localiza Cliente"));
    cdsConsCliente->EnableControls();
    return r;
}

// A lighter search than LocalizaCliente, with four columns and no joins, and without a company
// condition of its own: a caller that wants one company must put it in `pSqlCompl`. The condition
// must begin with "and", since it follows "where 1=1".
bool TDMClient::LocalizaCliente_Lookup(const SqlFragment& pSqlCompl, const SqlFragment& sSqlOrdem)
{
    cdsClienteLookup->DisableControls();
    const bool r = Seleciona(*cdsClienteLookup,
                             QStringLiteral("select ID, ID_EMPRESA, NOME, RAZAO from CLIENTE where 1=1 ") + pSqlCompl.sql
                                 + QLatin1Char(' ') + sSqlOrdem.sql,
                             pSqlCompl.values + sSqlOrdem.values, QStringLiteral("Localiza Cliente lookup"));
    cdsClienteLookup->EnableControls();
    return r;
}

// Runs the same query as LocalizaCliente_Lookup but into sdsClienteLookup, so a list already shown
// from cdsClienteLookup stays as it is.
bool TDMClient::LocalizaCliente_Resumo_SDS(const SqlFragment& pSqlCompl, const SqlFragment& sSqlOrdem)
{
    return Seleciona(*sdsClienteLookup,
                     QStringLiteral("select ID, ID_EMPRESA, NOME, RAZAO from CLIENTE where 1=1 ") + pSqlCompl.sql
                         + QLatin1Char(' ') + sSqlOrdem.sql,
                     pSqlCompl.values + sSqlOrdem.values, QStringLiteral("Localiza Cliente Resumo SDS"));
}

// Leaves its result in sds_Con_2Camadas, which VerificarCFOPExite, LocalizaDocPessoaDinamico and
// SelecionaEmailDinamico also use; read the rows before calling one of them. Town, type and
// country are left joins, so a client lacking any of them is still returned with those columns
// empty.
bool TDMClient::LocalizaCliente_SDS(const SqlFragment& pSqlCompl)
{
    return Seleciona(*sds_Con_2Camadas,
                     QStringLiteral("select C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO, "
                                    "C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, "
                                    "C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO, "
                                    "C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE, "
                                    "C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.ATIVO, C.DATA_ALT, C.RENDA_FATURAMENTO, "
                                    "C.LIMITE_CREDITO, C.PF_PJ, C.VIP, C.LEMBRETE, C.IE, C.ID_PAIS, "
                                    "M.NOMEACENTUADO as Cidade, CT.DESCRICAO as NomeClienteTipo, P.CODIGO as CodigoPais, "
                                    "P.NOME_PTBR as NomePais "
                                    "from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
                                    "left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO "
                                    "left join PAIS P on P.ID = C.ID_PAIS where 1=1 ")
                         + pSqlCompl.sql,
                     pSqlCompl.values, QStringLiteral("Localiza Cliente (SDS)"));
}

bool TDMClient::SelecionaClienteID(int pIDCliente)
{
    // Drops the result of an earlier SelecionaClienteID_SDS before another client is loaded into
    // cdsCliente.
    sdsCliente->Close();
    cdsCliente->DisableControls();
    // The company is part of the condition because a client copied into another company keeps its
    // ID, so the ID alone may name several rows.
    const bool r = Seleciona(*cdsCliente, QStringLiteral("select * from CLIENTE where ID = ? and ID_EMPRESA = ?"),
                             {pIDCliente, idEmpresa_DM}, QStringLiteral("Seleciona Cliente ID"));
    cdsCliente->EnableControls();
    return r;
}

// The caller supplies the rest of the condition, starting with "and", and the order. The current
// company is bound first because its question mark stands before those of both fragments.
bool TDMClient::SelecionaClienteSingle(const SqlFragment& sWhere, const SqlFragment& sOrder)
{
    sdsCliente->Close();
    cdsCliente->DisableControls();
    const bool r = Seleciona(*cdsCliente,
                             QStringLiteral("select * from CLIENTE where ID_EMPRESA = ? ") + sWhere.sql + QLatin1Char(' ') + sOrder.sql,
                             QVariantList{idEmpresa_DM} + sWhere.values + sOrder.values, QStringLiteral("Seleciona Cliente ID"));
    cdsCliente->EnableControls();
    return r;
}

// Loads all clients of the given company, not necessarily the current one, into cdsCliente and so
// replaces the client that was loaded there. ClonarTODOSClientesEmpresa uses it as the source of
// its copy.
bool TDMClient::SelecionaClienteIDEmpresa(int pIDEmpresa)
{
    sdsCliente->Close();
    cdsCliente->DisableControls();
    const bool r = Seleciona(*cdsCliente, QStringLiteral("select * from CLIENTE where ID_EMPRESA = ? order by ID"), {pIDEmpresa},
                             QStringLiteral("Seleciona Cliente ID_Empresa"));
    cdsCliente->EnableControls();
    return r;
}

// Searches by ID without a company condition, unlike SelecionaClienteID, and leaves cdsCliente
// untouched.
bool TDMClient::SelecionaClienteID_SDS(int pIDCliente)
{
    return Seleciona(*sdsCliente, QStringLiteral("select * from CLIENTE where ID = ?"), {pIDCliente},
                     QStringLiteral("Seleciona Cliente ID - SDS"));
}

int TDMClient::MaxCliente()
{
    if (!Seleciona(*cdsAuxiliar__, QStringLiteral("select max(ID) as ID from CLIENTE where ID_EMPRESA = ?"), {idEmpresa_DM},
                   QStringLiteral("Seleciona Max Cliente ID_Empresa")))
        return 0;
    TField& id = cdsAuxiliar__->FieldByName(QStringLiteral("ID"));
    // max over no rows still returns one row holding NULL, so a company without clients gives 0; a
    // failed query gives 0 as well.
    return id.IsNull() ? 0 : id.AsInteger();
}

// Compares the CPF as stored text, so the argument must have the same punctuation as the table.
// The name found stays in cdsAuxiliar__ for the caller until another routine uses that dataset.
bool TDMClient::SelecionaClienteCPF(const QString& pCPF)
{
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select NOME from CLIENTE where ID_EMPRESA = ? and CPF = ?"), {idEmpresa_DM, pCPF},
                     QStringLiteral("Seleciona Cliente CPF"));
}

bool TDMClient::SelecionaClienteCNPJ(const QString& pCnpj)
{
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select ID, NOME from CLIENTE where ID_EMPRESA = ? and CNPJ = ?"),
                     {idEmpresa_DM, pCnpj}, QStringLiteral("Seleciona Cliente CNPJ"));
}

// Looks for a document in a table chosen by the caller and returns true when a row other than
// `iID` has it, after showing that row's ID and name. False can also mean that a table or column
// name was refused, in which case the search did not run.
bool TDMClient::LocalizaDocPessoaDinamico(const QString& sTabela, const QString& sCampos, const QString& sFiltroValor,
                                          const QString& sValor, int iID, const SqlFragment& sSQLComplemento)
{
    const QString rotulo = QStringLiteral("Auxiliar Documento Dinamico");
    const NomesDinamicos nomes = ConfereNomes(server_, sTabela, sCampos, &sFiltroValor, rotulo);
    if (nomes.tabela.isEmpty()) return false;
    bool achou;
    {
        // The inner block ends the wait window before the duplicate message is shown.
        JanelaPesquisa janela(QStringLiteral("Pesqisando documento..."));
        achou = Seleciona(*sds_Con_2Camadas,
                          QStringLiteral("select %1 from %2 where %3 = ? ").arg(nomes.campos.join(QStringLiteral(", ")), nomes.tabela, nomes.filtro)
                              + sSQLComplemento.sql,
                          QVariantList{sValor} + sSQLComplemento.values, rotulo);
    }
    bool outro = false;
    if (achou) {
        // With `iID` 7 and rows 7 and 12, the loop passes 7 and stops on 12, which is reported;
        // with row 7 alone it reaches the end and nothing is reported. If ID is not among the
        // selected columns, the record cannot be recognised and any row found counts as a
        // duplicate.
        TField* id = sds_Con_2Camadas->FindField(QStringLiteral("ID"));
        // The record being edited finds itself: another row holding the document is still a duplicate.
        if (id)
            while (!sds_Con_2Camadas->Eof() && id->AsInteger() == iID) sds_Con_2Camadas->Next();
        if (!id || !sds_Con_2Camadas->Eof()) {
            outro = true;
            static const QStringList comFantasia = {QStringLiteral("FORNECEDOR"), QStringLiteral("TRANSPORTADORA"), QStringLiteral("EMPRESA")};
            // These three tables are shown by NOMEFANTASIA, the others by NOME.
            const QString campoNome = comFantasia.contains(nomes.tabela) ? QStringLiteral("NOMEFANTASIA") : QStringLiteral("NOME");
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Documento já Existe :\nID : ") + (id ? id->AsString() : QString()) + QStringLiteral("\nNome : ")
                        + Texto(*sds_Con_2Camadas, campoNome));
        }
    }
    sds_Con_2Camadas->Close();
    return outro;
}

// Opens the recipient list and leaves it open in sds_Con_2Camadas for the caller to read. True
// means that the query ran, even if it found no recipient.
bool TDMClient::SelecionaEmailDinamico(const QString& sTabela, const QString& sCampos, const SqlFragment& sComplemento)
{
    const QString rotulo = QStringLiteral("Script Dinamico E-mails");
    const NomesDinamicos nomes = ConfereNomes(server_, sTabela, sCampos, nullptr, rotulo);
    if (nomes.tabela.isEmpty()) return false;
    HourglassCursor cursor;
    try {
        TClientDataSet& ds = *sds_Con_2Camadas;
        ds.Close();
        ds.SetCommandText(QStringLiteral("select %1 from %2 where 1=1 ").arg(nomes.campos.join(QStringLiteral(", ")), nomes.tabela)
                          + sComplemento.sql);
        ds.Params().Clear();
        for (const QVariant& v : sComplemento.values) ds.Params().Add(v);
        ds.Open();
        return true;
    } catch (const EKorva& e) {
        // The normal cursor comes back before the error message waits for the user.
        cursor.restore();
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}

bool TDMClient::AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa)
{
    return AlteraInsereClienteEmpresa(*cdsCliente, nIDCliente, nIDEmpresa);
}

// The data comes from the row on which `cliente` stands, while `nIDCliente` only decides the key
// that is written, so the caller has to place the dataset on the right client first. It opens no
// transaction of its own; the cloning routines wrap it in theirs.
bool TDMClient::AlteraInsereClienteEmpresa(TClientDataSet& cliente, int nIDCliente, int nIDEmpresa)
{
    HourglassCursor cursor;
    CopiaCliente copia(server_->Conexao());
    copia.fonte(cliente);
    if (copia.executa(nIDCliente, nIDEmpresa)) return true;
    cursor.restore();
    MostraErroSQL(kRotuloCopia, copia.erro());
    return false;
}

int TDMClient::ClonarClienteEmpresa(int nIDCliente, int nIDEmpresaCorrente)
{
    return ClonarClienteEmpresa(*cdsCliente, nIDCliente, nIDEmpresaCorrente);
}

// Copies the current client and its salesperson into each other company and returns the number of
// companies that failed. With three companies of which one fails, the result is 1 and the other
// two keep their copies. Zero also comes back when no client is loaded or no other company was
// found.
int TDMClient::ClonarClienteEmpresa(TClientDataSet& cliente, int nIDCliente, int nIDEmpresaCorrente)
{
    if (!cliente.Active() || cliente.IsEmpty()) return 0;
    // The company IDs are collected first because cdsAuxiliar__ is shared by many routines and
    // cannot be relied on to keep its rows during the copying.
    QList<int> empresas;
    if (SelecionarEmpresasDiferentedaCorrente(nIDEmpresaCorrente))
        for (cdsAuxiliar__->First(); !cdsAuxiliar__->Eof(); cdsAuxiliar__->Next())
            empresas << cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
    if (empresas.isEmpty()) return 0;
    // The client's salesperson in the current company goes along.
    const int idVendedor = cliente.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    Seleciona_Vendedor(SqlFragment(QStringLiteral(" and ID = ?"), {idVendedor}), SqlFragment(QStringLiteral(" order by ID")));
    int falhas = 0;
    for (int empresa : empresas) {
        try {
            // One transaction per company, so that a failure undoes only that company's
            // salesperson and client.
            TTransacao t(server_);
            // The salesperson goes first, because the client row refers to it by ID; if that step
            // fails, the client is not attempted.
            if (AlterarInserirVendedor(*cdsVendedor, idVendedor, empresa) && AlteraInsereClienteEmpresa(cliente, nIDCliente, empresa)) {
                t.Commit();
                continue;
            }
            t.Rollback();
        } catch (const EDatabaseError& e) {
            MostraErroSQL(kRotuloCopia, e.message());
        }
        ++falhas;
    }
    return falhas;
}

// Copies one client of the current company, with its salesperson, into a single given company. It
// loads the client itself, so whatever cdsCliente held before is replaced, and it returns false if
// the client cannot be loaded or either copy fails.
bool TDMClient::ClonarCLientePadraoEmpresa(int nIDCliente, int nIDEmpresaNova)
{
    if (!SelecionaClienteID(nIDCliente)) return false;
    const int idVendedor = cdsCliente->FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    Seleciona_Vendedor(SqlFragment(QStringLiteral(" and ID = ?"), {idVendedor}), SqlFragment(QStringLiteral(" order by ID")));
    try {
        TTransacao t(server_);
        if (AlterarInserirVendedor(*cdsVendedor, idVendedor, nIDEmpresaNova)
            && AlteraInsereClienteEmpresa(*cdsCliente, nIDCliente, nIDEmpresaNova)) {
            t.Commit();
            return true;
        }
        t.Rollback();
    } catch (const EDatabaseError& e) {
        MostraErroSQL(kRotuloCopia, e.message());
    }
    return false;
}

// Copies the whole client list of one company into each of the others, one transaction per
// company, and returns how many companies failed. A company is taken completely or not at all. The
// list stays loaded in cdsCliente afterwards.
int TDMClient::ClonarTODOSClientesEmpresa(int nIDEmpresaCorrente)
{
    QList<int> empresas;
    if (SelecionarEmpresasDiferentedaCorrente(nIDEmpresaCorrente))
        for (cdsAuxiliar__->First(); !cdsAuxiliar__->Eof(); cdsAuxiliar__->Next())
            empresas << cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
    if (!SelecionaClienteIDEmpresa(nIDEmpresaCorrente) || empresas.isEmpty()) return 0;
    HourglassCursor cursor;
    TClientDataSet& clientes = *cdsCliente;
    // The reference follows the dataset's current row, so inside the loop it gives the ID of each
    // client in turn.
    TField& id = clientes.FieldByName(QStringLiteral("ID"));
    int falhas = 0;
    clientes.DisableControls();
    for (int empresa : empresas) {
        QString erro;
        try {
            TTransacao t(server_);
            // Prepared once per company and run for the whole list. Being declared after the
            // transaction object, it is destroyed before it.
            CopiaCliente copia(server_->Conexao());
            copia.fonte(clientes);
            bool ok = true;
            // The first failing client ends the pass for this company, since its transaction will
            // be rolled back anyway.
            for (clientes.First(); ok && !clientes.Eof(); clientes.Next()) ok = copia.executa(id.AsInteger(), empresa);
            if (ok) {
                t.Commit();
                continue;
            }
            // The text is taken out now because `copia` ends with this block, while the message is
            // shown after it, when the transaction object is gone and no longer waits on the user.
            erro = copia.erro();
            t.Rollback();
        } catch (const EDatabaseError& e) {
            erro = e.message();
        }
        ++falhas;
        cursor.restore();
        MostraErroSQL(kRotuloCopia, erro);
    }
    clientes.EnableControls();
    return falhas;
}

// Creates a client in the current company from the issuer of an invoice. The trade name goes to
// NOME and the legal name to RAZAO, and the texts are cut before binding. No ID is sent: the
// database supplies it and "returning ID" brings it back.
bool TDMClient::ImportarCliente(const TEmit& Emit, int* pIDNovo)
{
    const TenderEmit& end = Emit.EnderEmit;
    // One town, found by the issuer's IBGE code, is used for the main, billing and business
    // addresses alike.
    const int municipio = SelecionaMunicipioIBGELocal(end.cMun);
    const DocumentoImportado doc = DocumentoDoEmitente(Emit.CNPJCPF);
    const QVariant id = ConsultaValor(
        QStringLiteral("insert into CLIENTE (ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ENDERECO, ENDERECONUM, "
                       "COMPLEMENTO, BAIRRO, ID_MUNICIPIO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, CEP, UF, FONE1, PF_PJ, CPF, "
                       "CNPJ, IE, DTNASCIMENTO, ATIVO, DATA_ALT, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, "
                       "ID_DESCONTO_VIP) values (?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, 'S', ?, 0, 0, 0, 1, 0) "
                       "returning ID"),
        {idEmpresa_DM, Emit.xFant.left(49), Emit.xNome.left(49), end.xLgr.left(49), end.nro.left(10), end.xCpl.left(29),
         end.xBairro.left(29), municipio, municipio, municipio, CepImportado(end.CEP), end.UF.left(2), end.fone.left(18),
         doc.pfPj, doc.cpf, doc.cnpj, Clock::Today(), Clock::Now()},
        QStringLiteral("Criar - Cliente"));
    // No returned ID means that no client was created; `pIDNovo` then keeps its old value. The
    // pointer may be null when the caller does not need the ID.
    if (!id.isValid() || id.isNull()) return false;
    if (pIDNovo) *pIDNovo = id.toInt();
    return true;
}

// ====================================================================== TDMClient2

std::function<int(const QDate&, const QDate&)>& TDMClient2::CalculaIdade()
{
    // Created once, at the first call, with IdadeEmAnos as the default. The reference returned
    // lets a caller put another function in its place, and the calculated age in cdsClienteFilhos
    // then uses that one.
    static std::function<int(const QDate&, const QDate&)> f = IdadeEmAnos;
    return f;
}

// Loads children by the caller's condition, which must start with "and"; an empty fragment reads
// the whole table. The names are always in order because the ordering is added here, so the
// fragment cannot bring its own.
bool TDMClient2::Selecionar_Filhos(const SqlFragment& pSqlCompl)
{
    return Seleciona(*cdsClienteFilhos, QStringLiteral("select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl.sql + QStringLiteral(" order by NOME"),
                     pSqlCompl.values, QStringLiteral("Cliente Filhos."));
}

// The same query as Selecionar_Filhos on the same dataset, but with the bound controls held still
// while it reloads.
bool TDMClient2::Selecionar_Filhos_CRUD(const SqlFragment& pSqlCompl)
{
    cdsClienteFilhos->DisableControls();
    const bool r = Seleciona(*cdsClienteFilhos,
                             QStringLiteral("select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl.sql + QStringLiteral(" order by NOME"),
                             pSqlCompl.values, QStringLiteral("Cliente Filhos CRUD."));
    cdsClienteFilhos->EnableControls();
    return r;
}
