// NF-e settings, the NF-e number sequence, the number and series checks, the stored XML
// files and the SAT equipment.
#include <QFile>
#include "data/ErroBanco.h"
#include <QSqlError>
#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/FiscalComum.h"
#include "data/fiscal/SequenciaNFe.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/SecretBox.h"

namespace fc = fiscal_comum;

namespace fiscal_nfe {

// Names the operation in the error messages of the insert, delete and next-number methods of the
// sequence further down.
const QString kRotuloSequencia = QStringLiteral("Sequencial NFe");
// Heads every message of the two XML savers: a number or series that is no integer, a file that
// cannot be opened and a database error.
const QString kRotuloArquivo = QStringLiteral("Salvar Arquivo da NF-e no Banco de Dados");

// The clear text of a stored secret; empty after a message when this computer cannot read it.
QString revelaSegredoFiscal(const QString& guardado, const QString& oQue)
{
    // Only ESecretBox is handled here; an exception of another type goes on to the caller. The
    // stored text is trimmed first, so blanks around it do not reach RevealSecret.
    try {
        return RevealSecret(guardado.trimmed());
    } catch (const ESecretBox&) {
        // The message names the secret through `oQue` and never shows its stored text. The caller
        // then gets an empty string, the same value the password readers give for a missing field.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\n%1 não pode ser lido(a) neste computador.\nInforme o valor novamente.").arg(oQue));
    }
    return QString();
}

// The bytes of a file read whole; false (with the message under `rotulo`) when it cannot be read.
bool leArquivoFiscal(const QString& caminho, QByteArray& bytes, const QString& rotulo)
{
    // QFile closes itself when it goes out of scope, so neither return needs a close.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        // Both values go into one arg call, which fills the placeholders in a single pass. A path
        // that itself contains "%2" is therefore kept as it is.
        TDMClientBase::MostraErroSQL(rotulo, QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, f.errorString()));
        return false;
    }
    bytes = f.readAll();
    return true;
}

// A number or series that must be a whole number; false after the message.
bool inteiroFiscal(const QString& texto, const QString& oQue, qint64& valor, const QString& rotulo)
{
    // `valor` may be used only after true; on false the user has already been told, so callers
    // just stop without a second message.
    if (fc::Inteiro(texto, valor)) return true;
    TDMClientBase::MostraErroSQL(rotulo, QStringLiteral("%1 \"%2\" não é um número inteiro.").arg(oQue, texto));
    return false;
}

}  // namespace fiscal_nfe

namespace fnfe = fiscal_nfe;

// ====================================================================== NF-e settings

bool TDMClient::Selecionar_Config_NFe(const SqlFragment& sWhere)
{
    // The "where 1=1" lets a caller pass further conditions that start with "and", and keeps the
    // statement valid when the fragment is empty.
    SqlFragment sql(QStringLiteral("select * from NFE_CONFIGURACAO where 1=1"));
    return Seleciona(*cdsNFE_Configuracao, sql.append(sWhere), QStringLiteral("Configura NFe"));
}

// Runs the same query into the other dataset. SenhaConfig_NFe reads cdsNFE_Configuracao only, so a
// selection made here does not feed it.
bool TDMClient::Selecionar_Config_NFe_SDS(const SqlFragment& sWhere)
{
    SqlFragment sql(QStringLiteral("select * from NFE_CONFIGURACAO where 1=1"));
    return Seleciona(*sdsNFE_Configuracao, sql.append(sWhere), QStringLiteral("Configura NFe - SDS"));
}

QString TDMClient::RevelaSegredoNFe(const QString& sGuardado)
{
    // Decrypts a value the caller already holds. SenhaConfig_NFe ends here too, so both ways show
    // the same message when the value cannot be read.
    return fnfe::revelaSegredoFiscal(sGuardado, QStringLiteral("A senha das configurações da NF-e"));
}

// The settings columns that hold protected text, and the only ones SenhaConfig_NFe will reveal.
// Names must be in upper case, because the lookup converts the requested name to upper case before
// it compares.
const QStringList& TDMClient::SegredosConfig_NFe()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList segredos = {
        QStringLiteral("CERTIFICADO_DIGITAL_SENHA"), QStringLiteral("WEBSERVICE_PROXY_SENHA"), QStringLiteral("EMAIL_SENHA"),
        QStringLiteral("CODIGO_CSC_IDTOKEN"), QStringLiteral("VINCO_IDKEYSISTEMA_NFE"), QStringLiteral("VINCO_IDKEYSISTEMA_NFCE"),
        QStringLiteral("VINCO_IDKEYSISTEMA_NFSAIDA"), QStringLiteral("VINCO_IDKEYSISTEMA_CCE"),
        QStringLiteral("VINCO_IDKEYSISTEMA_CCE_SAIDA")};
    return segredos;
}

// Reveals one secret of the current settings row, so Selecionar_Config_NFe has to run first. A
// column outside the list, a closed or empty dataset, an unknown field and a null value all give
// an empty string without a message; only a failed decryption tells the user.
QString TDMClient::SenhaConfig_NFe(const QString& sCampo)
{
    // " email_senha " becomes EMAIL_SENHA and is accepted, while a column that is not in the list
    // stops here even if the dataset has it.
    if (!SegredosConfig_NFe().contains(sCampo.trimmed().toUpper())) return QString();
    if (!cdsNFE_Configuracao->Active() || cdsNFE_Configuracao->IsEmpty()) return QString();
    TField* f = cdsNFE_Configuracao->FindField(sCampo.trimmed());
    if (!f || f->IsNull()) return QString();
    return RevelaSegredoNFe(f->AsString());
}

// ====================================================================== number checks

bool TDMClient::VerificaNumeroSerieJaTransmitidos(const QString& sNumero, const QString& sSerie)
{
    // An issue must never go ahead on a number whose check could not be made. A number the
    // authority authorised, denied or saw cancelled is spent there: it is never sent again.
    const QString rotuloCupom = QStringLiteral("Verifica se existe Cupom Já Transferido...");
    // Number and series are bound as integers and compared with the integer form of the columns,
    // so both texts must parse before any query runs.
    qint64 numero = 0, serie = 0;
    // The second check runs only if the first passes, so the user sees one message at a time. The
    // method aborts instead of returning false, because false is the answer "not yet transmitted"
    // and would let the issue continue.
    if (!fnfe::inteiroFiscal(sNumero, QStringLiteral("O número"), numero, rotuloCupom)
        || !fnfe::inteiroFiscal(sSerie, QStringLiteral("A série"), serie, rotuloCupom))
        throw EAbort();
    // Pairs a table with the label its query errors are shown under.
    struct Documento {
        const char* tabela;
        const char* rotulo;
    };
    // A number spent in either table counts as spent. A table name cannot be bound to a "?", so it
    // comes from this fixed list and never from a parameter.
    const Documento documentos[] = {{"CUPOMFISCAL", "Verifica se existe Cupom Já Transferido..."},
                                    {"NOTAFISCAL", "Verifica se existe Nota Já Transferida..."}};
    for (const Documento& d : documentos) {
        // The three inserted names are filled in one pass and the "?" values follow in the order
        // company, number, series. A row counts only with one of the three states and a filled
        // access key: state 'A' with a null key adds nothing to the count.
        const QVariant v = ConsultaValor(
            QStringLiteral("select count(*) from %1 where ID_EMPRESA = ? and %2 = ? and %3 = ? and NFE_SITUACAO in ('A', 'D', 'C') "
                           "and CHAVE_ACESSO is not null and trim(CHAVE_ACESSO) <> ''")
                .arg(QLatin1String(d.tabela), fc::InteiroDaColuna(QStringLiteral("NUMERO")),
                     fc::InteiroDaColuna(QStringLiteral("SERIE"))),
            {idEmpresa_DM, numero, serie}, QString::fromUtf8(d.rotulo));
        if (!v.isValid()) throw EAbort();  // the count failed: its message was shown
        // The first table with a match decides, so invoices are not queried when a receipt already
        // uses the number. The false at the end is reached only after both counts came back as
        // zero.
        if (v.toLongLong() > 0) return true;
    }
    return false;
}

namespace fiscal_nfe {
// Shared by the two supplier checks, so that they word the refusal alike.
QString mensagemNotaCadastrada(const QString& sNumero, const QString& sSerie)
{
    return QStringLiteral("Atenção...\rNota Fiscal Numero : ") + sNumero + QStringLiteral(" e Série : ") + sSerie
           + QStringLiteral(" já cadastrada.");
}
}  // namespace fiscal_nfe

// True means the number may be used for this supplier. `iIDCompara` is the ID of the note being
// checked, so that a note already stored does not collide with itself.
bool TDMClient::VerificaNotaFiscalFornecedorNumeroSerie(int iIDForenecedor, const QString& sNumero, const QString& sSerie,
                                                        const QString& sTipoOperacao, int iIDCompara)
{
    // AbreRascunho gives false both when nothing is found and when the search fails, and the
    // dataset's state tells them apart. Open and empty gives true; not open gives false. The
    // operation type is put in upper case before the comparison, and number and series are bound
    // as the texts received.
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select ID from NOTAFISCAL where ID_EMPRESA = ? and ID_FORNECEDOR = ? "
                                                 "and NUMERO = ? and SERIE = ? and TIPO_OPERACAO = ?"),
                                  {idEmpresa_DM, iIDForenecedor, sNumero, sSerie, sTipoOperacao.toUpper()}),
                      QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal"))) {
        // No such note may be used; a failed search must not let a duplicate through.
        return sds_Con_2Camadas->Active();
    }
    // Runs as soon as a row is found, before any duplicate message, and is skipped when no
    // callback is set. An exception while the window closes is reported but does not change the
    // result of the check.
    if (FecharJanelaEsperaAberta) {
        try {
            FecharJanelaEsperaAberta();
        } catch (const std::exception& e) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Erro ao fechar \"Progress NFe-Série\":") + '\n' + QString::fromUtf8(e.what()));
        }
    }
    sds_Con_2Camadas->First();
    // With `iIDCompara` 50, a single row with ID 50 is the note itself and is accepted. Rows 50
    // and 61 together are refused, since another note then has the same number and series.
    if (sds_Con_2Camadas->RecordCount() == 1 && sds_Con_2Camadas->FieldByName(QStringLiteral("ID")).AsInteger() == iIDCompara)
        return true;
    BringApplicationToFront();
    ShowMessage(fnfe::mensagemNotaCadastrada(sNumero, sSerie));
    return false;
}

// For a note that has no ID to compare yet: every row found is a duplicate. As in the check above,
// an open but empty dataset gives true and a failed search gives false.
bool TDMClient::VerificaNotaFiscalFornecedorNumeroSerieSemCompara(int iIDForenecedor, const QString& sNumero,
                                                                  const QString& sSerie, const QString& sTipoOperacao)
{
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select ID from NOTAFISCAL where ID_FORNECEDOR = ? and NUMERO = ? "
                                                 "and SERIE = ? and TIPO_OPERACAO = ?"),
                                  {iIDForenecedor, sNumero, sSerie, sTipoOperacao.toUpper()}),
                      QStringLiteral("Auxiliar Verificar Numero Serie Nota Fiscal")))
        return sds_Con_2Camadas->Active();
    BringApplicationToFront();
    ShowMessage(fnfe::mensagemNotaCadastrada(sNumero, sSerie));
    return false;
}

// Follows the result rule of the supplier checks: true when the search ran and found nothing,
// false after a message when a receipt exists, and false when the search failed.
bool TDMClient::VerificaCupomFiscalClienteNumeroSerieSemCompara(int iIDCliente, const QString& sNumero, const QString& sSerie,
                                                                const QString& sTipoOperacao)
{
    // A client is a row of its company (its code alone names another person in another
    // company), so only the receipts of the current company's client are the same document.
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select IDCUPOM from CUPOMFISCAL where ID_EMPRESA = ? and ID_CLIENTE = ? "
                                                 "and NUMERO = ? and SERIE = ? and TIPO_OPERACAO = ?"),
                                  {idEmpresa_DM, iIDCliente, sNumero, sSerie, sTipoOperacao.toUpper()}),
                      QStringLiteral("Auxiliar Verificar Numero Serie Cupom Fiscal")))
        return sds_Con_2Camadas->Active();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\rCupom Fiscal Numero : ") + sNumero + QStringLiteral(" e Série : ") + sSerie
                + QStringLiteral(" já cadastrada."));
    return false;
}

// ====================================================================== stored XML

bool TDMClient::SalvarArquivoBancoDados(int iEmpresa, int idSubEmp, const QString& NumNF, const QString& Serie,
                                        const QDate& DataNf, const QString& CaminhoArquivo)
{
    // Number, series and file are all checked before the dataset is touched, so a refused call
    // leaves cdsArquivosNFe as it was.
    qint64 numero = 0, serie = 0;
    if (!fnfe::inteiroFiscal(NumNF, QStringLiteral("O número"), numero, fnfe::kRotuloArquivo)
        || !fnfe::inteiroFiscal(Serie, QStringLiteral("A série"), serie, fnfe::kRotuloArquivo))
        return false;
    QByteArray bytes;
    if (!fnfe::leArquivoFiscal(CaminhoArquivo, bytes, fnfe::kRotuloArquivo)) return false;
    // The hourglass lasts until the method ends. The catch block restores the cursor early, so
    // that the error message is not shown under an hourglass.
    HourglassCursor cursor;
    try {
        TClientDataSet& ds = *cdsArquivosNFe;
        // The dataset must be closed before its command text and parameters change, since the new
        // query takes effect only when it opens.
        ds.Close();
        // No row is expected to have ID -1: the query only brings in the columns of the table,
        // without loading any stored file. The appended row is then the single change to apply.
        ds.SetCommandText(QStringLiteral("select * from ARQUIVOSNFE where ID = -1"));
        ds.Params().Clear();
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(iEmpresa);
        ds.FieldByName(QStringLiteral("ID_SUBEMPRESA")).SetValue(idSubEmp);
        ds.FieldByName(QStringLiteral("DATANFE")).SetAsDate(DataNf);
        ds.FieldByName(QStringLiteral("NUMNFE")).SetValue(numero);
        ds.FieldByName(QStringLiteral("SERIE")).SetValue(serie);
        // The file's bytes are stored unchanged in ARQUIVO. The saver for validated XML writes to
        // the XML column instead, so a reader has to know which of the two methods stored the row.
        ds.FieldByName(QStringLiteral("ARQUIVO")).SetValue(bytes);
        ds.Post();
        // Zero is both the number of errors tolerated and the result expected. On a failure the
        // pending row is dropped; otherwise it would stay in the change log of the dataset.
        if (ds.ApplyUpdates(0) != 0) {  // the reconcile handler told the user
            ds.CancelUpdates();
            return false;
        }
        return true;
    } catch (const EKorva& e) {
        // An exception leaves the appended row pending just as a rejected update does, so it is
        // cancelled here too before the message is shown.
        cursor.restore();
        cdsArquivosNFe->CancelUpdates();
        MostraErroSQL(fnfe::kRotuloArquivo, e.message());
    }
    return false;
}

// Stores the XML with its protocol, return code and the ID of its note or receipt. It uses a
// direct insert on the connection given by ConexaoDBNFe instead of a dataset, and sdsArquivosNFe
// stays closed afterwards.
bool TDMClient::SalvarArquivoBancoDados_XML_Validado(int iEmpresa, int idSubEmp, const QString& NumNF, const QString& Serie,
                                                     const QString& StatusInterno, const QString& TipoNotaInterno,
                                                     const QString& Protocolo, int CodigoRetorno, int Id_NF_Cupom,
                                                     const QDate& DataNf, const QString& CaminhoArquivo)
{
    qint64 numero = 0, serie = 0;
    if (!fnfe::inteiroFiscal(NumNF, QStringLiteral("O número"), numero, fnfe::kRotuloArquivo)
        || !fnfe::inteiroFiscal(Serie, QStringLiteral("A série"), serie, fnfe::kRotuloArquivo))
        return false;
    QByteArray bytes;
    if (!fnfe::leArquivoFiscal(CaminhoArquivo, bytes, fnfe::kRotuloArquivo)) return false;
    HourglassCursor cursor;
    sdsArquivosNFe->Close();
    QSqlDatabase db;
    try {
        // Getting the connection may throw, so it has its own handler. The query further down
        // reports failure through return values and needs none.
        db = server_->ConexaoDBNFe();
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(fnfe::kRotuloArquivo, e.message());
        return false;
    }
    QSqlQuery q(db);
    const QString sql = QStringLiteral(
        "insert into ARQUIVOSNFE (ID_EMPRESA, ID_SUBEMPRESA, DATANFE, NUMNFE, SERIE, XML, STATUSINTERNO, TIPONOTAINTERNO, "
        "PROTOCOLO, CODIGORETORNO, ID_NF_CUPOM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The values must keep the order of the column list, eleven for eleven placeholders, because
    // they are bound by position. An invalid date is written as null.
    const QVariantList valores{iEmpresa, idSubEmp, DataNf.isValid() ? QVariant(DataNf) : QVariant(),
                               numero, serie, bytes, StatusInterno.trimmed(), TipoNotaInterno.trimmed(), Protocolo,
                               CodigoRetorno, Id_NF_Cupom};
    // One flag covers both steps: if prepare fails nothing is bound or executed, and lastError
    // still belongs to the step that failed.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        cursor.restore();
        // The database's own text is preferred. When it is blank, the general text of the error is
        // used, so that the message is not empty.
        const QString t = q.lastError().databaseText().trimmed();
        MostraErroSQL(fnfe::kRotuloArquivo, t.isEmpty() ? q.lastError().text() : t);
        return false;
    }
    return true;
}

// ====================================================================== SAT equipment

bool TDMClient2::SelecionaEquipamentosSat(const SqlFragment& sWhere)
{
    // Takes conditions that start with "and", as the settings selections do. CodigoAtivacaoSAT
    // reads the row selected here.
    SqlFragment sql(QStringLiteral("select * from SAT where 1=1"));
    return Seleciona(*cdsSAT, sql.append(sWhere), QStringLiteral("Localiza Sat"));
}

// Reads the current row of cdsSAT, so SelecionaEquipamentosSat has to run first. No row, no such
// column or a null code gives an empty string silently; a code this computer cannot decrypt gives
// one after a message.
QString TDMClient2::CodigoAtivacaoSAT()
{
    if (!cdsSAT->Active() || cdsSAT->IsEmpty()) return QString();
    TField* f = cdsSAT->FindField(QStringLiteral("CODIGO_ATIVACAO"));
    if (!f || f->IsNull()) return QString();
    return fnfe::revelaSegredoFiscal(f->AsString(), QStringLiteral("O código de ativação do SAT"));
}

// ====================================================================== NF-e number sequence

bool TDMClient2::SelecionarSequencialNFe_Empresa(int iID_Empresa)
{
    // Closing this dataset discards the row that ProximoNumeroSequencialNFe works from. The rows
    // of the company are loaded into cdsSequencial_NFe with the highest ID first, so the current
    // row is the one with the highest ID and not necessarily the highest number.
    sdsSequencial_Nfe->Close();
    return Seleciona(*cdsSequencial_NFe, QStringLiteral("select * from SEQUENCIAL_NFE where ID_EMPRESA = ? order by ID desc"),
                     {iID_Empresa}, QStringLiteral("Sequencial NFe só ID para Inserir"));
}

// NUM_NOTA is compared in its integer form, and the series goes through SequenciaNFe::Serie, as in
// the other sequence methods, so that they all look for a series written in the same way.
bool TDMClient2::SelecionarSequencialNFe_PorNumeroSerie(const QString& sNumero, const QString& sSerie)
{
    qint64 numero = 0;
    if (!fnfe::inteiroFiscal(sNumero, QStringLiteral("O número"), numero, QStringLiteral("Sequencial NFe Numero e Serie")))
        return false;
    return Seleciona(*cdsSequencial_NFe,
                     QStringLiteral("select * from SEQUENCIAL_NFE where %1 = ? and trim(SERIE) = ? order by ID")
                         .arg(fc::InteiroDaColuna(QStringLiteral("NUM_NOTA"))),
                     {numero, SequenciaNFe::Serie(sSerie)}, QStringLiteral("Sequencial NFe Numero e Serie"));
}

// Loads one sequence row by ID, and only if it belongs to the current company. Without `main_` the
// company is taken as 0.
bool TDMClient2::SelecionaSequencialNFe_Insert(int iID)
{
    return Seleciona(*cdsSequencial_NFe, QStringLiteral("select * from SEQUENCIAL_NFE where ID = ? and ID_EMPRESA = ?"),
                     {iID, main_ ? main_->idEmpresa_DM : 0}, QStringLiteral("Sequencial NFe só ID para Inserir"));
}

// Prepares ProximoNumeroSequencialNFe in two steps: it finds the highest number of the series and
// then loads the row that holds it into sdsSequencial_Nfe.
bool TDMClient2::SelecionaSequencialNFe(const QString& sSerie)
{
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    const QString serie = SequenciaNFe::Serie(sSerie);
    // The maximum is taken over integers, because in text order "9" comes after "10".
    const QString numeroInteiro = fc::InteiroDaColuna(QStringLiteral("NUM_NOTA"));
    // With coalesce the aggregate returns one row even for a series without numbers, so false here
    // means that the query failed. The dataset is then closed, so that the row of an earlier
    // selection is not taken for this one.
    if (!AbreRascunho(*sds_Exec_2Camadas,
                      SqlFragment(QStringLiteral("select coalesce(max(%1), 0) as ULTIMO from SEQUENCIAL_NFE "
                                                 "where ID_EMPRESA = ? and trim(SERIE) = ?")
                                      .arg(numeroInteiro),
                                  {empresa, serie}),
                      QStringLiteral("Sequencial NFe"))) {
        sdsSequencial_Nfe->Close();
        return false;
    }
    sds_Exec_2Camadas->First();
    const qint64 ultimo = sds_Exec_2Camadas->Fields(0).AsLargeInt();
    cdsSequencial_NFe->Close();
    // If the highest number is 41, the row with 41 is loaded and the next number is 42. A new
    // series gives 0, which normally matches no row, and the empty dataset leads to 1. If several
    // rows hold the number, the one with the lowest ID is taken.
    return Seleciona(*sdsSequencial_Nfe,
                     QStringLiteral("select first 1 * from SEQUENCIAL_NFE where ID_EMPRESA = ? and trim(SERIE) = ? "
                                    "and %1 = ? order by ID")
                         .arg(numeroInteiro),
                     {empresa, serie, ultimo}, QStringLiteral("Sequencial NFe"));
}

// Computes from the row already loaded and writes nothing, so the number is not reserved. A closed
// dataset, an empty one and a number that is no integer all give 1, so the result has meaning only
// after SelecionaSequencialNFe returned true.
int TDMClient2::ProximoNumeroSequencialNFe()
{
    if (!sdsSequencial_Nfe->Active() || sdsSequencial_Nfe->IsEmpty()) return 1;
    qint64 ultimo = 0;
    if (!fc::Inteiro(sdsSequencial_Nfe->FieldByName(QStringLiteral("NUM_NOTA")).AsString(), ultimo)) return 1;
    return int(ultimo + 1);
}

// Records a number chosen by the caller in the sequence of the current company. False covers an
// invalid number, a number already used and a database error; only the message tells the user
// which one it was.
bool TDMClient2::NFe_Inserir_Sequencia(const QString& sNumero, const QString& sSerie)
{
    qint64 numero = 0;
    // Zero and negative numbers are refused along with text such as "12A", so the parser is called
    // directly and one message serves all these cases.
    if (!fc::Inteiro(sNumero, numero) || numero <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO número \"%1\" não é um número de NF-e válido.").arg(sNumero));
        return false;
    }
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    HourglassCursor cursor;
    try {
        QSqlDatabase db = server_->Conexao();
        bool gravou = false;
        // The repeating variant is used only when the connection has no transaction open, since
        // there is then no earlier work of a caller that a new attempt would have to redo.
        if (TTransacao::Ativa(db)) {
            // Inside the caller's unit: one try; a conflict fails the unit.
            TTransacao t(db);
            gravou = SequenciaNFe::Registra(db, empresa, sSerie, numero);
            t.Commit();
        } else {
            gravou = SequenciaNFe::RegistraComRepeticao(db, empresa, sSerie, numero);
        }
        // False from the sequence is an ordinary answer, that the number is taken, and not an
        // error. Errors arrive as exceptions in the catch below.
        if (!gravou) {
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\rO número %1 da série %2 já foi utilizado na sequência da NF-e.")
                            .arg(numero)
                            .arg(SequenciaNFe::Serie(sSerie)));
        }
        return gravou;
    } catch (const EKorva& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro SQL INSERIR -> \"%1\":").arg(fnfe::kRotuloSequencia) + '\n' + ErroBanco::ParaUsuario(e));
    }
    return false;
}

// Removes the number from one series of the current company. True means that the statement ran:
// deleting a number that is not there also gives true.
bool TDMClient2::NFe_Ecluir_Sequencia(const QString& sNumero, const QString& sSerie)
{
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    qint64 numero = 0;
    // A number that is no integer (an older database's odd row) is removed as it is written.
    const bool inteiro = fc::Inteiro(sNumero, numero);
    const QString condicao = inteiro ? fc::InteiroDaColuna(QStringLiteral("NUM_NOTA")) + QStringLiteral(" = ?")
                                     : QStringLiteral("NUM_NOTA = ?");
    HourglassCursor cursor;
    try {
        QSqlQuery q(server_->Conexao());
        const QString sql =
            QStringLiteral("delete from SEQUENCIAL_NFE where ID_EMPRESA = ? and trim(SERIE) = ? and ") + condicao;
        // Prepare and exec report failure by their return value, so each is turned into an
        // exception that carries the error text.
        if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text());
        // The binding follows the placeholders: company, series, number. The number's type has to
        // suit the chosen condition: "15" is bound as the integer 15 against the integer form of
        // the column, "15A" as text against the column as stored.
        q.addBindValue(empresa);
        q.addBindValue(SequenciaNFe::Serie(sSerie));
        q.addBindValue(inteiro ? QVariant(numero) : QVariant(sNumero));
        if (!q.exec()) {
            const QString t = q.lastError().databaseText().trimmed();
            throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t);
        }
        return true;
    } catch (const EKorva& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro SQL EXCLUIR -> \"%1\":").arg(fnfe::kRotuloSequencia) + '\n' + ErroBanco::ParaUsuario(e));
    }
    return false;
}

// Gets the next number through SequenciaNFe on the database connection, unlike
// ProximoNumeroSequencialNFe, which adds one to a row loaded earlier.
int TDMClient2::NFe_Proximo_Numero_Sequencia(const QString& sSerie)
{
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    HourglassCursor cursor;
    try {
        QSqlDatabase db = server_->Conexao();
        qint64 n = 0;
        // The choice follows the insert above: a single attempt within an open transaction, the
        // repeating variant without one. An exception skips the Commit and goes to the catch
        // below.
        if (TTransacao::Ativa(db)) {
            // Inside the caller's unit: one try; a conflict fails the unit, which may be tried again.
            TTransacao t(db);
            n = SequenciaNFe::TomaProximo(db, empresa, sSerie);
            t.Commit();
        } else {
            n = SequenciaNFe::TomaProximoComRepeticao(db, empresa, sSerie);
        }
        return int(n);
    } catch (const EKorva& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro SQL INSERIR -> \"%1\":").arg(fnfe::kRotuloSequencia) + '\n' + ErroBanco::ParaUsuario(e));
    }
    // Zero tells the caller that no number was obtained. It cannot be mistaken for a real one, as
    // NFe_Inserir_Sequencia refuses numbers below 1.
    return 0;
}
