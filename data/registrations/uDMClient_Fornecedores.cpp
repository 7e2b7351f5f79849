// Supplier, salesperson and sales-region routines of the client data modules: finding and
// loading suppliers, the supplier made from the issuer of an imported NF-e, the salespeople of a
// company and their copies into other companies with a default region, and the municipalities
// of a region.
#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/Transacao.h"
#include "data/registrations/CadastrosComum.h"
#include "nfe/model/Emit.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

using namespace cadastros_comum;

namespace fornecedores_rotinas {

// Reads and writes suppliers, salespeople and sales regions through datasets shared by the whole
// module, so each new selection replaces what an earlier one loaded. The search routines take SQL
// fragments whose text and values travel together, and the values are bound in the order their
// marks appear. Copying salespeople runs in layers: one routine lists the other companies and the
// current company's salespeople, then another writes each salesperson together with a default
// region inside a transaction. The region routines keep two levels, the region and its
// municipalities, and each municipality row carries its own salesperson ID beside the region's.
const char* const kColunasVendedorCopia =
    "NOME, ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, FONE2, FAX1, FAX2, CELULAR1, CELULAR2, "
    "EMAIL1, EMAIL2, CPF, RG, DTNASCIMENTO, COMISSAO, ATIVO, DTCADASTRO";

const QString kRotuloVendedor = QStringLiteral("Update/Insert Vendedor");
const QString kRotuloRegiao = QStringLiteral("Verifica o vendedor ja possui região");

// Binds the salesperson first and the company second. An aggregate without grouping returns one
// row even when nothing matches, so "no region" arrives as 0 and not as an empty result. The join
// to VENDEDOR means a region counts only if the salesperson's own row exists in that company.
const QString kSqlTemRegiao = QStringLiteral(
    "select count(*) from VENDEDOR V inner join VENDEDOR_REGIAO VR on VR.ID_EMPRESA = V.ID_EMPRESA and VR.ID_VENDEDOR = V.ID "
    "where V.ID = ? and V.ID_EMPRESA = ?");

}  // namespace fornecedores_rotinas

using namespace fornecedores_rotinas;

// ====================================================================== suppliers

void TDMClient::cdsFornecedorCalcFields(TClientDataSet& DataSet)
{
    DefineCalculado(DataSet, QStringLiteral("xPF_PJ"), PessoaFisicaJuridica(Texto(DataSet, QStringLiteral("PF_PJ"))));
}

// The fixed text ends in "where 1=1", so the caller's fragment must continue it, normally with
// "and ...". Columns in the fragment need the aliases F, M or FT, since names such as ID exist in
// more than one of the joined tables. The left joins keep suppliers whose municipality or type is
// not found.
bool TDMClient::LocalizaFornecedor(const SqlFragment& pSqlCompl)
{
    // A filter left from an earlier search would hide rows of the new result.
    cdsConsFornecedor->SetFiltered(false);
    cdsConsFornecedor->DisableControls();
    const bool r = Seleciona(
        *cdsConsFornecedor,
        QStringLiteral("select F.ID, F.ID_FORNECEDORTIPO, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.ENDERECO, F.ENDERECONUM, F.COMPLEMENTO, "
                       "F.BAIRRO, F.ID_MUNICIPIO, F.CEP, F.UF, F.FONE1, F.FONE2, F.FAX1, F.FAX2, F.CELULAR1, F.CELULAR2, F.EMAIL1, "
                       "F.EMAIL2, F.CPF, F.CNPJ, F.CONTATO1, F.CONTATO2, F.CONTATO3, F.INSMUNICIPAL, F.DTCADASTRO, F.OPTSIMPLE, "
                       "F.DATA_ALT, F.INSESTADUAL, F.PF_PJ, F.ID_RAMO_ATIVIDADE, F.ID_RAMO_ATUACAO, F.NAO_ENVIA_EMAIL, "
                       "F.NAO_ENVIA_SMS, F.OBS1, M.NOMEACENTUADO as Cidade, FT.DESCRICAO as NomeFornecedorTipo, F.ID_PLANO_CONTA "
                       "from FORNECEDOR F left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO "
                       "left join FORNECEDORTIPO FT on FT.ID = F.ID_FORNECEDORTIPO where 1=1 ")
            + pSqlCompl.sql,
        pSqlCompl.values, QStringLiteral("Localiza Fornecedor"));
    cdsConsFornecedor->EnableControls();
    return r;
}

// The fragment lands before the fixed "order by DESCRICAO", so it can hold conditions but no
// ordering of its own.
bool TDMClient::LocalizaFornecedorTipo(const SqlFragment& pSqlCompl)
{
    return Seleciona(*cdsFornecedorTipo,
                     QStringLiteral("select * from FORNECEDORTIPO where 1=1 ") + pSqlCompl.sql + QStringLiteral(" order by DESCRICAO"),
                     pSqlCompl.values, QStringLiteral("Localiza Tipo do Fornecedor"));
}

// There is no table alias here: a fragment written for LocalizaFornecedor, with its "F." prefixes,
// does not work in this query.
bool TDMClient::LocalizaFornecedor_SDS(const SqlFragment& pSqlCompl)
{
    return Seleciona(*sds_Con_2Camadas,
                     QStringLiteral("select ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, UF, OBS1, INSESTADUAL, PF_PJ "
                                    "from FORNECEDOR where 1=1 ")
                         + pSqlCompl.sql,
                     pSqlCompl.values, QStringLiteral("Localiza Fornecedor (SDS)"));
}

bool TDMClient::SelecionaFornecedorID(int pIDFornecedor)
{
    // SelecionaFornecedorID and SelecionaFornecedorID_SDS fill two different datasets, and each
    // closes the other's first, so code that reads a supplier must use the dataset of the routine
    // it called last.
    sdsFornecedor->Close();
    return Seleciona(*cdsFornecedor, QStringLiteral("select * from FORNECEDOR where ID = ?"), {pIDFornecedor},
                     QStringLiteral("Seleciona Fornecedor ID"));
}

bool TDMClient::SelecionaFornecedorID_SDS(int pIDFornecedor)
{
    cdsFornecedor->Close();
    return Seleciona(*sdsFornecedor, QStringLiteral("select * from FORNECEDOR where ID = ?"), {pIDFornecedor},
                     QStringLiteral("Seleciona Fornecedor ID - SDS"));
}

// The comparison is exact text, so sCNPJ must have the same punctuation, or lack of it, as the
// stored column.
bool TDMClient::SelecionaFornecedorCNPJ(const QString& sCNPJ)
{
    return Seleciona(*cdsFornecedor, QStringLiteral("select * from FORNECEDOR where CNPJ = ?"), {sCNPJ},
                     QStringLiteral("Seleciona Fornecedor ID"));
}

// Finds the text anywhere in the name, ignoring case: "silva" becomes "SILVA" and matches "Auto
// Silva Ltda". As position() is used and not LIKE, "%" and "_" are ordinary characters. Several
// suppliers can match, and no order is set among them.
bool TDMClient::SelecionaFornecedorFantasia(const QString& sFantasia)
{
    return Seleciona(*cdsFornecedor, QStringLiteral("select * from FORNECEDOR where position(? in upper(NOMEFANTASIA)) > 0"),
                     {sFantasia.toUpper()}, QStringLiteral("Seleciona Fornecedor Nome Fantasia"));
}

bool TDMClient::SelecionaFornecedor(const SqlFragment& sWhere)
{
    return Seleciona(*cdsFornecedor, QStringLiteral("select * from FORNECEDOR where 1=1 ") + sWhere.sql, sWhere.values,
                     QStringLiteral("Seleciona Fornecedor "));
}

// A result of 0 covers both a supplier that was not found and one stored with account 0, which is
// what ImportarFonrcedor writes.
int TDMClient::RetornaIDPLanoContasFornecedor(int nIDFornecedor)
{
    const bool achou = Seleciona(*sdsAuxiliar, QStringLiteral("select ID_PLANO_CONTA from FORNECEDOR where ID = ?"), {nIDFornecedor},
                                 QStringLiteral("Seleciona Plano de Contas Fornecedor"));
    // The value is taken before the close because sdsAuxiliar is shared by several lookups and no
    // longer has a row afterwards.
    const int r = achou ? sdsAuxiliar->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger() : 0;
    sdsAuxiliar->Close();
    return r;
}

// Each successful call inserts a new row; there is no search for a supplier with the same
// document, so a caller that wants to reuse one must look first, for example with
// SelecionaFornecedorCNPJ. On failure the result is false and pIDNovo keeps its old value. pIDNovo
// may be null when the new ID is not needed.
bool TDMClient::ImportarFonrcedor(const TEmit& Emit, int* pIDNovo)
{
    const TenderEmit& end = Emit.EnderEmit;
    // The NF-e carries the IBGE code, while ID_MUNICIPIO points to the local MUNICIPIO.ID, so the
    // code has to be translated before the insert.
    const int municipio = SelecionaMunicipioIBGELocal(end.cMun);
    const DocumentoImportado doc = DocumentoDoEmitente(Emit.CNPJCPF);
    const QDate hoje = Clock::Today();
    // The 17 marks are filled by position, from NOMEFANTASIA to DTCASAMENTO, and the remaining
    // columns get literals; a column added to the list needs its value at the same place. Texts
    // are cut before binding: a company name of 100 characters is stored with its first 79. The
    // spouse's birth date and the wedding date receive today's date as filler, since the issuer
    // data used here has neither.
    const QVariant id = ConsultaValor(
        QStringLiteral("insert into FORNECEDOR (ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ENDERECO, ENDERECONUM, COMPLEMENTO, "
                       "BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, CPF, CNPJ, PF_PJ, DTCADASTRO, DATA_ALT, DTNASCCONJUGE, DTCASAMENTO, "
                       "OPTSIMPLE, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, SEXO_CONJUGE, "
                       "FONE2, FAX1, FAX2, CELULAR1, CELULAR2, EMAIL1, EMAIL2, CONTATO1, CONTATO2, CONTATO3, INSMUNICIPAL, "
                       "INSESTADUAL, NAO_ENVIA_EMAIL, NAO_ENVIA_SMS, RG, ESTCIVIL, CONJUGE, CPF_CONJUGE, PROFISSAO_CONJUGE, "
                       "RG_CONJUGE, EXPEDICAO_RG_CONJUGE, NACIONALIDADE_CONJUGE) "
                       "values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 0, 0, 0, 1, 'Feminino', "
                       "'', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '') returning ID"),
        {Emit.xFant.left(49), Emit.xNome.left(79), end.xLgr.left(49), end.nro.left(10), end.xCpl.left(29), end.xBairro.left(29),
         municipio, CepImportado(end.CEP), end.UF.left(2), end.fone.left(18), doc.cpf, doc.cnpj, doc.pfPj, hoje,
         QDateTime(hoje, QTime(0, 0)), hoje, hoje},
        QStringLiteral("Criar - Fornecedor"));
    // "returning ID" makes the insert answer with the generated key, so a missing or null value is
    // how a failed insert is recognised.
    if (!id.isValid() || id.isNull()) return false;
    if (pIDNovo) *pIDNovo = id.toInt();
    return true;
}

// ====================================================================== salespeople

bool TDMClient::LocalizaVendedor(const SqlFragment& pSqlCompl)
{
    cdsConsVendedor->SetFiltered(false);
    cdsConsVendedor->DisableControls();
    const bool r = Seleciona(*cdsConsVendedor,
                             QStringLiteral("select V.*, M.NOMEACENTUADO as Cidade from VENDEDOR V "
                                            "left join MUNICIPIO M on M.ID = V.ID_MUNICIPIO where 1=1 ")
                                 + pSqlCompl.sql,
                             pSqlCompl.values, QStringLiteral("Localiza Vendedor"));
    cdsConsVendedor->EnableControls();
    return r;
}

// Always limited to the module's current company. The value list repeats the order of the marks in
// the text: company, then conditions, then ordering. The rows left in cdsVendedor are the source
// that the copy routines read.
bool TDMClient::Seleciona_Vendedor(const SqlFragment& sSQLTexto, const SqlFragment& sSQLOrdem)
{
    cdsVendedor->DisableControls();
    const bool r = Seleciona(*cdsVendedor,
                             QStringLiteral("select * from VENDEDOR where ID_EMPRESA = ? ") + sSQLTexto.sql + QLatin1Char(' ') + sSQLOrdem.sql,
                             QVariantList{idEmpresa_DM} + sSQLTexto.values + sSQLOrdem.values, QStringLiteral("Vendedor"));
    cdsVendedor->EnableControls();
    return r;
}

int TDMClient::PegaPrimeiroID_Vendedor_Empresa(int iID_Empresa)
{
    // min() over no rows still returns one row, holding null, so achou alone does not tell that a
    // company has no salespeople.
    const bool achou = Seleciona(*sdsAuxiliar, QStringLiteral("select min(ID) as ID from VENDEDOR where ID_EMPRESA = ?"), {iID_Empresa},
                                 QStringLiteral("Min ID Vendedor"));
    const int r = achou ? sdsAuxiliar->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    sdsAuxiliar->Close();
    return r;
}

int TDMClient::PegaUltimoID_Vendedor_Empresa(int iID_Empresa)
{
    const bool achou = Seleciona(*sdsAuxiliar, QStringLiteral("select max(ID) as ID from VENDEDOR where ID_EMPRESA = ?"), {iID_Empresa},
                                 QStringLiteral("Max ID Vendedor"));
    const int r = achou ? sdsAuxiliar->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    sdsAuxiliar->Close();
    return r;
}

// True means that the salesperson has at least one region in the company, and false means none was
// found. A failed query also gives false, so callers that must tell the two apart need their own
// query, as AlterarInserirVendedor does.
bool TDMClient::VendedorSemRegiaoIDEmpresa(int iID_Vendedor, int idEmpresa)
{
    const bool achou = Seleciona(*sdsAuxiliar, kSqlTemRegiao, {iID_Vendedor, idEmpresa}, kRotuloRegiao);
    const bool tem = achou && sdsAuxiliar->Fields(0).AsInteger() > 0;
    sdsAuxiliar->Close();
    return tem;
}

// The result has the same sense as VendedorSemRegiaoIDEmpresa: true when a region exists.
// bModuloLoteamento silences only the warning; the result is still false there.
bool TDMClient::VendedorSemRegiao(int iID_Vendedor)
{
    const bool tem = VendedorSemRegiaoIDEmpresa(iID_Vendedor, idEmpresa_DM);
    if (!tem && !bModuloLoteamento) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Vendedor NÃO possui uma região cadastradas :\n"
                                   "É necessário cadastrar para não ocorrer problemas em relatórios!"));
    }
    return tem;
}

// Copies the row on which cdsVendedor currently stands, so the caller must have loaded and
// positioned it. nIDVendedor does not move the cursor.
bool TDMClient::AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa)
{
    return AlterarInserirVendedor(*cdsVendedor, nIDVendedor, nIDEmpresa);
}

// Writes the current row of the given dataset into nIDEmpresa under the key (nIDVendedor,
// nIDEmpresa), updating the row if that key exists and inserting it otherwise. nIDVendedor is not
// compared with the row's own ID, so the two must agree for a true copy. The salesperson and the
// default region are committed together or not at all.
bool TDMClient::AlterarInserirVendedor(TClientDataSet& vendedor, int nIDVendedor, int nIDEmpresa)
{
    if (!vendedor.Active() || vendedor.IsEmpty()) {
        MostraErroSQL(kRotuloVendedor, QStringLiteral("Vendedor %1 não encontrado para copiar.").arg(nIDVendedor));
        return false;
    }
    // The split relies on the exact separator ", " throughout the constant, including where its
    // two literals join. Its 22 columns plus the ID, company and date give 25 values, and the
    // marks below are built to the same count.
    const QStringList colunas = QString::fromLatin1(kColunasVendedorCopia).split(QStringLiteral(", "));
    QVariantList valores{nIDVendedor, nIDEmpresa, Clock::Today()};
    for (const QString& c : colunas) {
        TField* f = vendedor.FindField(c);
        // A column that the dataset lacks still adds an empty value; skipping it would shift all
        // later values to the wrong columns.
        valores << (f ? f->Value() : QVariant());
    }
    QString marcas = QStringLiteral("?, ?, ?");
    for (int i = 0; i < colunas.size(); ++i) marcas += QStringLiteral(", ?");
    try {
        // ClonarTODOSVendedoresEmpresa calls this with a TTransacao of its own already open, so
        // this one may be nested inside another.
        TTransacao t(server_);
        if (!Executa(QStringLiteral("update or insert into VENDEDOR (ID, ID_EMPRESA, DATA_ALT, %1) values (%2) matching (ID, ID_EMPRESA)")
                         .arg(colunas.join(QStringLiteral(", ")), marcas),
                     valores, kRotuloVendedor)) {
            t.Rollback();
            return false;
        }
        // Every salesperson has a region in its company: a default one when it has none there.
        QVariant regioes;
        QString erro;
        // Runs after the salesperson is written because the query joins VENDEDOR: for a new copy
        // it needs that row. The error is kept apart from a count of 0, as otherwise a failed
        // query would lead to adding a region that may already exist.
        if (!ConsultaUnica(server_->Conexao(), kSqlTemRegiao, {nIDVendedor, nIDEmpresa}, &regioes, &erro)) {
            t.Rollback();
            MostraErroSQL(kRotuloRegiao, erro);
            return false;
        }
        if (regioes.toInt() == 0) {
            // The description is limited to 50 characters. The prefix with its final space takes
            // 27, which leaves 23 for the name: a name of 30 characters makes 57 and loses its
            // last 7.
            const QString descricao =
                (QStringLiteral("REGIAO PADRAO DO VENDEDOR: ") + vendedor.FieldByName(QStringLiteral("NOME")).AsString().left(70)).left(50);
            if (!Executa(QStringLiteral("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO, DATA_ALT) values (?, ?, ?, ?, ?)"),
                         {server_->GenID(QStringLiteral("VENDEDOR_REGIAO")), nIDEmpresa, nIDVendedor, descricao, Clock::Now()},
                         kRotuloVendedor)) {
                t.Rollback();
                return false;
            }
        }
        t.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        MostraErroSQL(kRotuloVendedor, e.message());
    }
    return false;
}

// Returns how many companies could not be copied. Each company has its own transaction, so one
// failing salesperson undoes that company while the others go on: with three companies and an
// error in the second, the result is 1. It is also 0 when there was nothing to copy, whether for
// lack of other companies or of loaded salespeople.
int TDMClient::ClonarTODOSVendedoresEmpresa(int /*nIDEmpresaCorrente*/)
{
    // The copy is always of the module's current company (the callers pass it).
    QList<int> empresas;
    // The IDs go into a list first, so the copying below does not depend on the shared auxiliary
    // dataset keeping its rows.
    if (SelecionarEmpresasDiferentedaCorrente(idEmpresa_DM))
        for (cdsAuxiliar__->First(); !cdsAuxiliar__->Eof(); cdsAuxiliar__->Next())
            empresas << cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
    if (empresas.isEmpty() || !Seleciona_Vendedor(SqlFragment(), SqlFragment(QStringLiteral(" order by ID")))) return 0;
    // The field reference follows the dataset's cursor, so id gives the ID of the current row on
    // each pass of the inner loop.
    TField& id = cdsVendedor->FieldByName(QStringLiteral("ID"));
    int falhas = 0;
    for (int empresa : empresas) {
        try {
            TTransacao t(server_);
            bool ok = true;
            // The source rows are the same for each company, so the cursor returns to the first
            // one each time. Testing ok first ends the loop after the first failure.
            for (cdsVendedor->First(); ok && !cdsVendedor->Eof(); cdsVendedor->Next())
                ok = AlterarInserirVendedor(*cdsVendedor, id.AsInteger(), empresa);
            if (ok) {
                t.Commit();
                // Skips the failure counter; a rollback and a caught exception both fall through
                // to it.
                continue;
            }
            t.Rollback();
        } catch (const EDatabaseError& e) {
            MostraErroSQL(kRotuloVendedor, e.message());
        }
        ++falhas;
    }
    return falhas;
}

// ====================================================================== TDMClient2: payments by supplier type, regions

bool TDMClient2::SelecionaResumoTipoFornecedor(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select FORNECEDORTIPO.DESCRICAO, sum(LANCAMENTO_A_PAGAR_PG.VALOR) as valorpago "
                                   "from LANCAMENTO_A_PAGAR_PG "
                                   "inner join LANCAMENTO_A_PAGAR on LANCAMENTO_A_PAGAR.ID = LANCAMENTO_A_PAGAR_PG.ID_LANCAMENTO_A_PAGAR "
                                   "and LANCAMENTO_A_PAGAR.ID_EMPRESA = LANCAMENTO_A_PAGAR_PG.ID_EMPRESA "
                                   "inner join FORNECEDOR on FORNECEDOR.ID = LANCAMENTO_A_PAGAR.ID_FORNECEDOR "
                                   "inner join FORNECEDORTIPO on FORNECEDORTIPO.ID = FORNECEDOR.ID_FORNECEDORTIPO where "));
    // The text so far ends in a bare "where", so the period must come first, and sSqlCompl must
    // then begin with "and". The grouping has to stay last, after all conditions.
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" group by FORNECEDORTIPO.DESCRICAO");
    return Seleciona(*sds_Con_2Camadas, sql, QStringLiteral("Resumo Contas a Pagar - Pago Documento."));
}

// Loads the regions of all salespeople of the company into the dataset that
// SelecionaRegiaoVendedor also uses, so either call discards the other's rows. Without a main
// module the company is 0.
bool TDMClient2::SelecionaRegiaoVendedorGeral()
{
    return Seleciona(*cdsVendedor_Regiao, QStringLiteral("select * from VENDEDOR_REGIAO where ID_EMPRESA = ? order by ID_VENDEDOR, ID"),
                     {main_ ? main_->idEmpresa_DM : 0}, QStringLiteral("Seleciona Região Vendedor Geral"));
}

bool TDMClient2::SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor)
{
    return Seleciona(*cdsVendedor_Regiao,
                     QStringLiteral("select * from VENDEDOR_REGIAO where ID_EMPRESA = ? and ID_VENDEDOR = ? order by ID_VENDEDOR, ID"),
                     {iID_Empresa, iID_Vendedor}, QStringLiteral("Seleciona Região Vendedor Individual"));
}

bool TDMClient2::SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor)
{
    return Seleciona(*cdsVendedor_Regiao_Municipio,
                     QStringLiteral("select * from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = ? and ID_EMPRESA = ? and ID_VENDEDOR = ?"),
                     {iID_Regiao, iID_Empresa, iID_Vendedor}, QStringLiteral("Seleciona Cidades Região Vendedor"));
}

// Unlike SelecionaCidadesRegiao, this ignores the salesperson, so it also takes cities of the
// region assigned to someone else, and it replaces the rows in the same dataset. Cities 12 and 45
// give "12,45" and the same two numbers in ids. With no cities, or after a failed query, the text
// is "0", which keeps an SQL "in (...)" list valid, while ids stays empty.
QString TDMClient2::RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa, QList<int>* ids)
{
    QStringList texto;
    if (ids) ids->clear();
    if (Seleciona(*cdsVendedor_Regiao_Municipio,
                  QStringLiteral("select * from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = ? and ID_EMPRESA = ?"),
                  {iID_Regiao, iID_Empresa}, QStringLiteral("Seleciona Cidades Região Vendedor"))) {
        TField& municipio = cdsVendedor_Regiao_Municipio->FieldByName(QStringLiteral("ID_MUNICIPIO"));
        for (cdsVendedor_Regiao_Municipio->First(); !cdsVendedor_Regiao_Municipio->Eof(); cdsVendedor_Regiao_Municipio->Next()) {
            texto << QString::number(municipio.AsInteger());
            if (ids) ids->append(municipio.AsInteger());
        }
    }
    return texto.isEmpty() ? QStringLiteral("0") : texto.join(QLatin1Char(','));
}

// Moves a single city to another salesperson. Only the municipality row changes; the region in
// VENDEDOR_REGIAO keeps its own salesperson.
bool TDMClient2::AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor, int iID_Municipio, int nIDNovoVendedor)
{
    return ExecutaAlterando(QStringLiteral("update VENDEDOR_REGIAO_MUNICIPIO set ID_VENDEDOR = ? "
                                           "where ID_REGIAO = ? and ID_EMPRESA = ? and ID_VENDEDOR = ? and ID_MUNICIPIO = ?"),
                            {nIDNovoVendedor, iID_Regiao, iID_Empresa, iID_Vendedor, iID_Municipio},
                            QStringLiteral("Seleciona Cidades Região Vendedor"));
}

// Moves all cities that iID_Vendedor has in the region, leaving those of other salespeople there,
// and the region row itself, as they are.
bool TDMClient2::AlterarVendedorCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor, int nIDNovoVendedor)
{
    return Executa(QStringLiteral("update VENDEDOR_REGIAO_MUNICIPIO set ID_VENDEDOR = ? "
                                  "where ID_REGIAO = ? and ID_EMPRESA = ? and ID_VENDEDOR = ?"),
                   {nIDNovoVendedor, iID_Regiao, iID_Empresa, iID_Vendedor}, QStringLiteral("Seleciona Cidades Região Vendedor"));
}

// Cities are chosen by the owner of their region and not by their own ID_VENDEDOR, so those handed
// to another salesperson are deleted too. The subquery needs the region rows to be still present,
// and && skips deleting the regions when deleting the cities fails.
bool TDMClient2::ExcluirRegioesVendedor(int iID_Vendedor, int iID_Empresa)
{
    // The cities first: a region left without its salesperson would keep them from every other.
    return Executa(QStringLiteral("delete from VENDEDOR_REGIAO_MUNICIPIO RM where RM.ID_EMPRESA = ? "
                                  "and exists (select 1 from VENDEDOR_REGIAO R where R.ID = RM.ID_REGIAO "
                                  "and R.ID_EMPRESA = RM.ID_EMPRESA and R.ID_VENDEDOR = ?)"),
                   {iID_Empresa, iID_Vendedor}, QStringLiteral("Excluir Cidades das Regiões do Vendedor"))
           && Executa(QStringLiteral("delete from VENDEDOR_REGIAO where ID_EMPRESA = ? and ID_VENDEDOR = ?"), {iID_Empresa, iID_Vendedor},
                      QStringLiteral("Excluir Regiões do Vendedor"));
}

// True tells the caller not to save the city, and the user has then already been told why. The
// search covers the regions of all salespeople in the company, and counts a city only where its
// row names the same salesperson as the region.
bool TDMClient2::CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa)
{
    HourglassCursor cursor;
    QVariant descricao;
    QString erro;
    if (!ConsultaUnica(server_->Conexao(),
                       QStringLiteral("select first 1 R.DESCRICAO from VENDEDOR_REGIAO R inner join VENDEDOR_REGIAO_MUNICIPIO RM "
                                      "on RM.ID_REGIAO = R.ID and RM.ID_EMPRESA = R.ID_EMPRESA and RM.ID_VENDEDOR = R.ID_VENDEDOR "
                                      "where RM.ID_MUNICIPIO = ? and R.ID_EMPRESA = ?"),
                       {iID_Municipio, iID_Empresa}, &descricao, &erro)) {
        // Not knowing counts as "already in a region": the city is not saved twice.
        cursor.restore();
        MostraErroSQL(QStringLiteral("Verifica se Cidade já Cadastrada na Região do Vendedor"), erro);
        return true;
    }
    // No row means that the city is free. A region whose description is null is treated in the
    // same way, because the description is the only column read.
    if (!descricao.isValid() || descricao.isNull()) return false;
    // The normal cursor is put back before the message opens, so the user does not face a dialog
    // under an hourglass.
    cursor.restore();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nA Cidade ja existe para outra Região :\n(") + descricao.toString() + QStringLiteral(")\n")
                + QStringLiteral("A Cidade não será salva!"));
    return true;
}
