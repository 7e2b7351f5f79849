// Query routines of the companies, the companies of a user, municipalities, states,
// carriers and billing places, and the opening hours, app settings and app messages
// of a company. Every value reaches the database as a bound parameter.
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/ReferenceDatabase.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace {

// Shared by the municipality queries on cdsMunicipio and sdsMunicipio, so that their fields stay
// the same whichever statement was opened last.
const QString kColunasMunicipio = QStringLiteral("ID, NOME, NOMEACENTUADO, UF, CD_ESTADUAL, CD_FEDERAL, CD_PREVIDENCIA, CD_ZONAFRANCA");
// SelecionaEmpresaConsultaPorUsuario spells out the same columns with the prefix E, since it joins
// a second table. A column added here has to be added there too.
const QString kColunasEmpresaConsulta = QStringLiteral("ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME");

// A read-only dataset standing for one SQL dataset of the server module.
TClientDataSet* sqlDataSet(TDMServer* server, const QString& name, QObject* owner)
{
    // The owner passed in becomes the parent that deletes the dataset, so callers keep plain
    // pointers and do not delete them.
    auto* ds = new TClientDataSet(name, owner);
    ds->SetProvider(server->Provider(name));
    return ds;
}

// Opens `ds` with the statement; a database error reaches the caller.
void abre(TClientDataSet& ds, const QString& sql, const QVariantList& values)
{
    // Nothing is caught here. The routines that use it return no result, so the exception is the
    // only sign of failure their callers get.
    HourglassCursor cursor;
    ds.Close();
    ds.SetCommandText(sql);
    // The parameters are bound by position. Values left over from the previous statement would
    // push the new ones out of place, so the list is emptied before it is filled.
    ds.Params().Clear();
    for (const QVariant& v : values) ds.Params().Add(v);
    ds.Open();
}

// Fills a local dataset with rows read from the reference database.
void carregaReferencia(TClientDataSet& ds, const TReferenceRows& rows)
{
    // The columns depend on the result, so the old fields have to go before new ones are added,
    // and the dataset is created only once they are all there.
    ds.Close();
    ds.ClearFields();
    // A column without an entry in integerColumns is read as false and becomes text, as does
    // everything that is not an integer.
    for (int c = 0; c < rows.columns.size(); ++c)
        ds.AddField(rows.columns[c], rows.integerColumns.value(c) ? TFieldType::ftLargeint : TFieldType::ftString);
    ds.CreateDataSet();
    for (const QVariantList& row : rows.rows) {
        ds.Append();
        // Bounded by both sizes: cells beyond the known fields are dropped, and the fields of a
        // short row stay unset.
        for (int c = 0; c < row.size() && c < ds.FieldCount(); ++c) ds.Fields(c).SetValue(row[c]);
        ds.Post();
    }
    // Turns the appended rows into the original data; otherwise each one would count as a pending
    // insertion made by the user.
    ds.MergeChangeLog();
    ds.First();
}

} // namespace

// ====================================================================== TDMClient

void TDMClient::criaDataSetsEmpresas()
{
    cdsEmpresaConsulta = AddDataSet(QStringLiteral("cdsEmpresaConsulta"),
                                    QStringLiteral("select ") + kColunasEmpresaConsulta + QStringLiteral(" from EMPRESA"));
    // Two names for one dataset: whatever is selected through sdsEmpresaConsulta also replaces the
    // rows seen through cdsEmpresaConsulta.
    sdsEmpresaConsulta = cdsEmpresaConsulta;
    // The condition on -1 is meant to supply the columns without rows; the real statement comes
    // with the first selection.
    cdsUsuario_Empresas = AddDataSet(QStringLiteral("cdsUsuario_Empresas"),
                                     QStringLiteral("select * from USUARIO_EMPRESAS where ID_USUARIO = -1"));
    cdspraca_faturamento = AddDataSet(QStringLiteral("cdspraca_faturamento"),
                                      QStringLiteral("select * from PRACA_FATURAMENTO where ID = -1"));
    // Made only if no one has registered it yet. Several look-ups share this dataset and each
    // replaces its rows, so a result must be read before the next look-up runs.
    if (!DataSet(QStringLiteral("cdsAuxiliar__"))) AddDataSet(QStringLiteral("cdsAuxiliar__"));
    cdsAuxiliar__ = DataSet(QStringLiteral("cdsAuxiliar__"));
    sdsEmpresaCompleta = sqlDataSet(server_, QStringLiteral("sdsEmpresaCompleta"), this);
    sdsMunicipio = sqlDataSet(server_, QStringLiteral("sdsMunicipio"), this);
    sdsUF = sqlDataSet(server_, QStringLiteral("sdsUF"), this);
    // These two get no provider: their rows come from the reference database through
    // carregaReferencia, not from the local server.
    sdsMunicipio_KORVA_Web = new TClientDataSet(QStringLiteral("sdsMunicipio_KORVA_Web"), this);
    sdsMunicipiosSQL = new TClientDataSet(QStringLiteral("sdsMunicipiosSQL"), this);
}

// The two pointers may be null until this has run, so each routine below that uses cdsMunicipio or
// cdsTransportadora calls it first. Later calls change nothing.
void TDMClient::garanteMunicipioTransportadora()
{
    // Made on first use: the start-up lookups open them only once a form has asked for them.
    if (!cdsMunicipio)
        cdsMunicipio = AddDataSet(QStringLiteral("cdsMunicipio"),
                                  QStringLiteral("select ") + kColunasMunicipio + QStringLiteral(" from MUNICIPIO order by NOMEACENTUADO"));
    if (!cdsTransportadora)
        cdsTransportadora = AddDataSet(QStringLiteral("cdsTransportadora"), QStringLiteral("select * from TRANSPORTADORA order by ID"));
}

// The columns are listed by hand, so a new column of EMPRESA stays unknown to cdsEmpresa until it
// is added to this list.
bool TDMClient::SelecionaEmpresa(int pIDEmpresa)
{
    // Every column but ATIVO_APP, which the company form does not edit.
    return Seleciona(*cdsEmpresa,
                     QStringLiteral("select ID, NOMEFANTASIA, RAZAOSOCIAL, ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, "
                                    "FONE1, FONE2, FAX1, FAX2, CELULAR1, CELULAR2, EMAIL1, EMAIL2, CNPJ, CONTATO1, CONTATO2, CONTATO3, "
                                    "DTCADASTRO, DATA_ALT, INSCRICAO_ESTADUAL, INSCRICAO_ESTADUAL_ST, INSCRICAO_MUNICIPAL, "
                                    "INSCRICAO_JUNTA_COMERCIAL, DATA_INSC_JUNTA_COMERCIAL, DATA_INICIO_ATIVIDADES, TIPO, SUFRAMA, CRT, "
                                    "TIPO_REGIME, ALIQUOTA_PIS, ALIQUOTA_COFINS, ALIQUOTA_ICMS, PIS, COFINS, ALIQUOTA_SAT, "
                                    "CODIGO_IBGE_CIDADE, CODIGO_IBGE_UF, COD_TERCEIROS, COD_GPS, LOGO, LOGO_SIZE, CNAE, NOME_PAIS, "
                                    "CODIGO_PAIS, VINCO_IDKEYEMPRESA from EMPRESA where ID = ?"),
                     {pIDEmpresa}, QStringLiteral("Empresa"));
}

// Uses a dataset of its own, so reading the full data of an issuer does not disturb the company
// that is open in cdsEmpresa. Cidade is null when the municipality is missing.
bool TDMClient::SelecionaEmpresa_SDS(int pIDEmpresa)
{
    return Seleciona(*sdsEmpresaCompleta,
                     // A municipality row gone (or never downloaded) must not hide the issuer's data.
                     QStringLiteral("select E.*, M.NOMEACENTUADO as Cidade from EMPRESA E "
                                    "left join MUNICIPIO M on M.ID = E.ID_MUNICIPIO where E.ID = ?"),
                     {pIDEmpresa}, QStringLiteral("Empresa"));
}

// Loads one company into the same dataset that serves the company lists. A list shown from it
// shrinks to this row until it is selected again.
bool TDMClient::SelecionaEmpresa_DadosResumo_SDS(int pIDEmpresa)
{
    return Seleciona(*sdsEmpresaConsulta, QStringLiteral("select ") + kColunasEmpresaConsulta + QStringLiteral(" from EMPRESA where ID = ?"),
                     {pIDEmpresa}, QStringLiteral("Empresa Dados Resumido(SDS)"));
}

bool TDMClient::SelecionaEmpresaConsulta()
{
    return Seleciona(*sdsEmpresaConsulta, QStringLiteral("select ") + kColunasEmpresaConsulta + QStringLiteral(" from EMPRESA"), {},
                     QStringLiteral("Empresa Consulta"));
}

// The inner join leaves a user without links with an empty list. A company linked twice to the
// same user would appear twice.
bool TDMClient::SelecionaEmpresaConsultaPorUsuario(int nIdUsuario)
{
    return Seleciona(*sdsEmpresaConsulta,
                     QStringLiteral("select E.ID, E.NOMEFANTASIA, E.RAZAOSOCIAL, E.CNPJ, E.TIPO_REGIME from EMPRESA E "
                                    "inner join USUARIO_EMPRESAS U on U.ID_EMPRESA = E.ID where U.ID_USUARIO = ? order by E.ID"),
                     {nIdUsuario}, QStringLiteral("Empresa Consulta"));
}

// Tells whether there is a company besides the default one. "first 1" stops at the first match, as
// only its existence matters. In SQL a null name is not different from anything, so a company
// without NOMEFANTASIA does not count.
bool TDMClient::VerificaEmpresasExistentes()
{
    const QVariant v = ConsultaValor(QStringLiteral("select first 1 ID from EMPRESA where NOMEFANTASIA <> ?"),
                                     {QStringLiteral("EMPRESA PADRÃO")}, QStringLiteral("Empresa (SDS)"));
    return v.isValid() && !v.isNull();
}

bool TDMClient::LocalizaEmpresas_Usuario(int nIdUsuario)
{
    return Seleciona(*cdsUsuario_Empresas, QStringLiteral("select * from USUARIO_EMPRESAS where ID_USUARIO = ? order by ID_EMPRESA"),
                     {nIdUsuario}, QStringLiteral("Localiza Empresas do Usuário"));
}

// The IDs are left in cdsAuxiliar__ for the caller, who has to walk through them before another
// routine uses that dataset.
bool TDMClient::SelecionarEmpresasDiferentedaCorrente(int nIDEmpresaCorrente)
{
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select ID from EMPRESA where ID <> ? order by ID"), {nIDEmpresaCorrente},
                     QStringLiteral("Auxiliar Select Empresas diferentes da corrente!"));
}

// Replaces the complete list in cdsMunicipio with the one municipality. A missing ID leaves the
// dataset open and empty, while a database error is thrown.
void TDMClient::SelecionaMuncipio(int idMunic)
{
    garanteMunicipioTransportadora();
    abre(*cdsMunicipio, QStringLiteral("select ") + kColunasMunicipio + QStringLiteral(" from MUNICIPIO where ID = ?"), {idMunic});
}

void TDMClient::SelecionaMuncipioCDS(const SqlFragment& sWhere)
{
    garanteMunicipioTransportadora();
    // A filter left on by a form would go on hiding rows of the new result, so it is switched off
    // before opening.
    cdsMunicipio->SetFiltered(false);
    abre(*cdsMunicipio,
         QStringLiteral("select ") + kColunasMunicipio + QStringLiteral(" from MUNICIPIO where 1=1 ") + sWhere.sql
             + QStringLiteral(" order by NOMEACENTUADO"),
         sWhere.values);
}

// Looks the municipality up in a separate dataset, so the list and position in cdsMunicipio stay
// as they are.
void TDMClient::SelecionaMuncipio_SDS(int idMunic)
{
    abre(*sdsMunicipio, QStringLiteral("select ") + kColunasMunicipio + QStringLiteral(" from MUNICIPIO where ID = ?"), {idMunic});
}

// Compares the whole name with NOME, not with the accented NOMEACENTUADO. The answer 1 also stands
// for not found, so a caller cannot tell it from a real ID 1.
int TDMClient::SelecionaMunicipioLocal(const QString& pNome)
{
    if (!Seleciona(*cdsAuxiliar__, QStringLiteral("select ID from MUNICIPIO where NOME = ?"), {pNome},
                   QStringLiteral("Seleciona Municipio Local")))
        return 1;
    return cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
}

// The code is compared with CD_PREVIDENCIA, not with CD_FEDERAL. As in the look-up by name, 1 is
// the answer when nothing is found.
int TDMClient::SelecionaMunicipioIBGELocal(int pCodigo)
{
    if (!Seleciona(*cdsAuxiliar__, QStringLiteral("select ID from MUNICIPIO where CD_PREVIDENCIA = ?"), {pCodigo},
                   QStringLiteral("Seleciona Municipio IBGE Local")))
        return 1;
    return cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Asks the reference database instead of the local one, so the ID returned is the one used there.
// No row and a reported database error both give 1.
int TDMClient::LocalizaMunicipioPorCodIBGE(int sCodigoIBGE)
{
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        const TReferenceRows rows = ref.Query(QStringLiteral("select * from MUNICIPIO where CD_PREVIDENCIA = ?"), {sCodigoIBGE});
        carregaReferencia(*sdsMunicipiosSQL, rows);
        // Takes the first cell of the first row as the ID. With "select *" this holds only as long
        // as ID is the first column of that table.
        const int id = rows.rows.isEmpty() || rows.rows.first().isEmpty() ? 1 : rows.rows.first().first().toInt();
        sdsMunicipiosSQL->Close();
        return id;
    } catch (const EKorva& e) {
        cursor.restore();
        sdsMunicipiosSQL->Close();
        MostraErroSQL(QStringLiteral("Localiza Município IBGE"), e.message());
    }
    return 1;
}

// Opens a connection just to see whether it works, and shows no message: the error text goes to
// the caller in erro, which is empty on success.
bool TDMClient::ConectaKorvaWeb(QString& erro)
{
    erro.clear();
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        ref.Open();
        return true;
    } catch (const EKorva& e) {
        erro = e.message();
    }
    return false;
}

// False has two meanings, told apart by sErroKorvaWeb: empty when the search simply found nothing,
// filled when the database failed. No message is shown here, so the caller has to look at it.
bool TDMClient::Pesquisa_WebKorva_Municipios(const SqlFragment& sWhere)
{
    HourglassCursor cursor;
    sErroKorvaWeb.clear();
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        const TReferenceRows rows =
            ref.Query(QStringLiteral("select * from MUNICIPIO_KORVA where 1=1 ") + sWhere.sql, sWhere.values);
        carregaReferencia(*sdsMunicipio_KORVA_Web, rows);
        return !sdsMunicipio_KORVA_Web->IsEmpty();
    } catch (const EKorva& e) {
        sErroKorvaWeb = e.message();
        cursor.restore();
        BringApplicationToFront();
    }
    return false;
}

int TDMClient::Retorna_Codigo_da_UF(const QString& sUF)
{
    const bool achou = Seleciona(*sdsUF, QStringLiteral("select * from UF where UF_ESTADO = ?"), {sUF},
                                 QStringLiteral("Retorno Código da UF "));
    // The field is read before the dataset closes. Here 0 stands for not found, unlike the
    // municipality look-ups, which answer 1.
    const int id = achou ? sdsUF->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    sdsUF->Close();
    return id;
}

// Gives the content of ESTADO, while Retorna_UF_do_Codigo reads UF_ESTADO from the same row. An
// unknown code gives an empty text.
QString TDMClient::Retorna_Estado_do_Codigo(int iCodigo)
{
    const bool achou = Seleciona(*sdsUF, QStringLiteral("select * from UF where ID = ?"), {iCodigo}, QStringLiteral("Retorno do Estado"));
    const QString r = achou ? sdsUF->FieldByName(QStringLiteral("ESTADO")).AsString() : QString();
    sdsUF->Close();
    return r;
}

QString TDMClient::Retorna_UF_do_Codigo(int iCodigo)
{
    const bool achou = Seleciona(*sdsUF, QStringLiteral("select * from UF where ID = ?"), {iCodigo}, QStringLiteral("Retorno do UF "));
    // Trimmed because a fixed-width column would hand over its padding, and a later comparison
    // with the bare abbreviation would fail.
    const QString r = achou ? sdsUF->FieldByName(QStringLiteral("UF_ESTADO")).AsString().trimmed() : QString();
    sdsUF->Close();
    return r;
}

// A carrier whose ATIVO is null counts as active: coalesce turns it into S, so only rows with
// another value are left out.
bool TDMClient::LocalizaTransportadorasAtivas()
{
    return LocalizaTransportadora(SqlFragment(QStringLiteral(" and coalesce(ATIVO, 'S') = ?"), {QStringLiteral("S")}));
}

bool TDMClient::LocalizaTransportadora(const SqlFragment& sWhere)
{
    garanteMunicipioTransportadora();
    // Linked controls stay still while the rows are exchanged. The result is kept in a variable so
    // that they are switched on again before returning, whether or not a carrier was found.
    cdsTransportadora->DisableControls();
    const bool r = Seleciona(*cdsTransportadora,
                             QStringLiteral("select * from TRANSPORTADORA where 1=1 ") + sWhere.sql + QStringLiteral(" order by ID"),
                             sWhere.values, QStringLiteral("Seleciona Transportadora "));
    cdsTransportadora->EnableControls();
    return r;
}

void TDMClient::SelecionaTranspID(int pID)
{
    garanteMunicipioTransportadora();
    // Without this, a filter set for the list could hide the very carrier that is asked for.
    cdsTransportadora->SetFiltered(false);
    abre(*cdsTransportadora, QStringLiteral("select * from TRANSPORTADORA where ID = ?"), {pID});
}

// Selects one billing place by its own ID, while the next routine selects those of a company. Both
// fill cdspraca_faturamento, so the later call replaces the rows of the earlier one.
void TDMClient::SelecionaPracaID(int pID)
{
    abre(*cdspraca_faturamento, QStringLiteral("select * from PRACA_FATURAMENTO where ID = ?"), {pID});
}

void TDMClient::SelecionaPracaID_Empresa(int pID_Empresa)
{
    abre(*cdspraca_faturamento, QStringLiteral("select * from PRACA_FATURAMENTO where ID_EMPRESA = ? order by ID"), {pID_Empresa});
}

// ====================================================================== TDMClient2

QString TDMClient2::NomeDia(int idDia)
{
    static const char* const nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // Days count from 1 for Sunday to 7 for Saturday, one more than the array index: 4 reads
    // nomes[3], "Quarta". Anything outside that range gives an empty text instead of reading past
    // the array.
    if (idDia < 1 || idDia > 7) return QString();
    return QString::fromUtf8(nomes[idDia - 1]);
}

void TDMClient2::criaDataSetsEmpresas()
{
    cdsEmpresa_Horarios = AddDataSet(QStringLiteral("cdsEmpresa_Horarios"),
                                     QStringLiteral("select * from EMPRESA_HORARIOS where ID_EMPRESA = -1"));
    cdsEmpresa_Horarios->AddCalcField(QStringLiteral("xDia"), TFieldType::ftString, 10);
    // xDia is not stored but derived from ID_DIA for display. A null day leaves it null; a number
    // outside 1 to 7 gives an empty text.
    cdsEmpresa_Horarios->OnCalcFields = [](TClientDataSet& ds) {
        TField* dia = ds.FindField(QStringLiteral("ID_DIA"));
        ds.FieldByName(QStringLiteral("xDia")).SetValue(dia && !dia->IsNull() ? QVariant(NomeDia(dia->AsInteger())) : QVariant());
    };
    cdsConfig_App = AddDataSet(QStringLiteral("cdsConfig_App"), QStringLiteral("select * from CONFIG_APP where ID_EMPRESA = -1"));
    cdsConfig_App->AddCalcField(QStringLiteral("lookEmpresa"), TFieldType::ftString, 50);
    // The name is looked up among the rows that cdsEmpresa holds at that moment. If the main
    // module is missing or that dataset is closed, the field stays null instead of failing. The
    // function keeps a pointer to this module, which must therefore outlive its use.
    cdsConfig_App->OnCalcFields = [this](TClientDataSet& ds) {
        TField* emp = ds.FindField(QStringLiteral("ID_EMPRESA"));
        QVariant nome;
        if (emp && !emp->IsNull() && main_ && main_->cdsEmpresa && main_->cdsEmpresa->Active())
            nome = main_->cdsEmpresa->Lookup(QStringLiteral("ID"), {emp->AsInteger()}, QStringLiteral("NOMEFANTASIA"));
        ds.FieldByName(QStringLiteral("lookEmpresa")).SetValue(nome);
    };
    cdsApp_Mensagens = AddDataSet(QStringLiteral("cdsApp_Mensagens"), QStringLiteral("select * from APP_MENSAGENS where ID_EMPRESA = -1"));
    cdsUF = AddDataSet(QStringLiteral("cdsUF"), QStringLiteral("select * from UF where ID = -1"));
    if (!DataSet(QStringLiteral("cdsAuxiliar__"))) AddDataSet(QStringLiteral("cdsAuxiliar__"));
    cdsAuxiliar__ = DataSet(QStringLiteral("cdsAuxiliar__"));
}

// Sorted by day and then by opening time, so a day with several periods shows them in sequence.
bool TDMClient2::SelecionaEmpresaHorarios(int pID_Empresa)
{
    return Seleciona(*cdsEmpresa_Horarios, QStringLiteral("select * from EMPRESA_HORARIOS where ID_EMPRESA = ? order by ID_DIA, HORA_ABERTURA"),
                     {pID_Empresa}, QStringLiteral("Seleciona Empresa Horarios"));
}

// True when the day already has at least one period for the company. It searches in cdsAuxiliar__,
// so the rows being edited in cdsEmpresa_Horarios are left alone.
bool TDMClient2::VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA)
{
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select * from EMPRESA_HORARIOS where ID_EMPRESA = ? and ID_DIA = ?"),
                     {pID_Empresa, pID_DIA}, QStringLiteral("Seleciona Auxiliar Empresa Horarios"));
}

bool TDMClient2::SelecionaConfigApp_Empresa(int pID_Empresa)
{
    return Seleciona(*cdsConfig_App, QStringLiteral("select * from CONFIG_APP where ID_EMPRESA = ?"), {pID_Empresa},
                     QStringLiteral("Seleciona Config App"));
}

bool TDMClient2::SelecionaAPP_Mensagens(int pID_Empresa)
{
    return Seleciona(*cdsApp_Mensagens, QStringLiteral("select * from APP_MENSAGENS where ID_EMPRESA = ? order by ID"), {pID_Empresa},
                     QStringLiteral("Seleciona App Mensagens"));
}

// Leaves cdsUF open with the state found, so the caller can read its fields, whereas the look-ups
// in TDMClient close their dataset and hand back a single value.
bool TDMClient2::SelecionaUF(const QString& sUF)
{
    return Seleciona(*cdsUF, QStringLiteral("select * from UF where UF_ESTADO = ?"), {sUF}, QStringLiteral("Localiza UF"));
}

bool TDMClient2::SelecionaFormularios()
{
    // The dataset is registered on the first call and reused later. The statement given at
    // registration is not the one used here: "distinct" merges rows that repeat the same user,
    // form and rights.
    TClientDataSet* ds = DataSet(QStringLiteral("cdsAcessos"));
    if (!ds) ds = AddDataSet(QStringLiteral("cdsAcessos"), QStringLiteral("select * from ACESSOS"));
    return Seleciona(*ds,
                     QStringLiteral("select distinct USUARIOID, FORMULARIO, INCLUIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR from ACESSOS"),
                     {}, QStringLiteral("Seleciona Formularios"));
}
