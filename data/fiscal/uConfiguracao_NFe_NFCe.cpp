/*
 * Reads three rows, each into a group of values, and places every group in the one settings object
 * by assigning it to the matching base class. primeiraLinha copies a row out of a short-lived
 * connection, and Leitor hands its values out strictly in the order of the select's columns, so a
 * query and the reads that consume it must change together. Two kinds of failure take different
 * paths: ELeitura stays within its group, which is emptied and reported, while EKorva leaves the
 * load and skips the groups still to come. The lock is held through all three loads, so two
 * companies' loads never interleave.
 */
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <mutex>

#include "data/DatabaseFile.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"

namespace {

// Loads never run side by side (the start-up thread and the main thread both load).
std::recursive_mutex& travaCarga()
{
    // Recursive because mostrarErro may open a dialog on the main thread while the load still
    // holds the lock: a load started from there on the same thread would block forever on a plain
    // mutex.
    static std::recursive_mutex m;
    return m;
}

// A value of the row that cannot be taken.
struct ELeitura {
    // Ready to be shown to the user. The struct derives from no exception class, so each Leitor
    // must be used inside a try that catches ELeitura; the handlers of the background load would
    // not catch it.
    QString texto;
};

// The values of one row, taken in order.
class Leitor {
public:
    // Keeps a reference, not a copy: the vector must outlive the reader.
    explicit Leitor(const QVector<QVariant>& v) : v_(v) {}
    // Without the blanks at its end: a CHAR column comes back padded to its width in bytes
    // ("S   " for a one-letter flag), and the callers compare the flags with their letter.
    QString texto()
    {
        // A null gives an empty text. Only blanks at the end go; those in front stay, so "  AB  "
        // becomes "  AB".
        const QVariant x = proximo();
        if (x.isNull()) return QString();
        // Bytes are decoded as UTF-8 explicitly, so that accented text does not depend on how
        // QVariant would convert them.
        QString t = x.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(x.toByteArray()) : x.toString();
        qsizetype fim = t.size();
        while (fim > 0 && t.at(fim - 1) == QLatin1Char(' ')) --fim;
        t.truncate(fim);
        return t;
    }
    int inteiro()
    {
        // Null counts as 0, but a text that is empty or not whole raises: " 12 " gives 12, while
        // "12.00" is refused rather than cut.
        const QVariant x = proximo();
        if (x.isNull()) return 0;
        bool ok = false;
        const int n = x.toString().trimmed().toInt(&ok);
        if (!ok) throw ELeitura{QStringLiteral("'%1' não é um valor inteiro válido").arg(x.toString())};
        return n;
    }
    double numero()
    {
        // Null counts as 0 here too. The conversion follows the C locale, so the text "1.65" is
        // taken and "1,65" raises.
        const QVariant x = proximo();
        if (x.isNull()) return 0;
        bool ok = false;
        const double d = x.toString().trimmed().toDouble(&ok);
        if (!ok) throw ELeitura{QStringLiteral("'%1' não é um valor numérico válido").arg(x.toString())};
        return d;
    }
    // A password kept protected: its clear text. The stored value never goes into the error.
    QString segredo()
    {
        // Goes through texto() so that the padding of a CHAR column does not reach RevealSecret.
        // An empty or null column means no password and is returned as it is.
        const QString guardado = texto();
        if (guardado.isEmpty()) return guardado;
        try {
            return RevealSecret(guardado);
        } catch (const ESecretBox& e) {
            // Turned into ELeitura so that a secret that cannot be revealed is handled as any
            // other unreadable column: the group is emptied and the message shown.
            throw ELeitura{e.message()};
        }
    }
    // Still moves the position on; leaving the call out would shift every later value by one
    // field.
    void pular() { proximo(); }

private:
    QVariant proximo()
    {
        // Reading more columns than the select brought raises instead of running past the vector.
        // The position in the message counts from 0.
        if (i_ >= v_.size()) throw ELeitura{QStringLiteral("Campo %1 não encontrado").arg(i_)};
        return v_[i_++];
    }
    const QVector<QVariant>& v_;
    int i_ = 0;
};

// The first row of the query for the identifier, on a connection made for this read from
// the connection file's KORVA section and dropped afterwards. False when no row came.
bool primeiraLinha(const QString& prefixoConexao, const QString& prefixoConsulta, const QString& sql,
                   const QVariant& id, QVector<QVariant>& valores)
{
    // Qt registers connections by name, and adding one under a name in use replaces it; the
    // counter gives each read its own name.
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("korva_configuracao_nfe_%1").arg(++contador);
    bool achou = false;
    // Errors are kept as text and raised only at the end, once the connection has been closed and
    // removed.
    QString erroConexao, erroConsulta;
    {
        // The block bounds the life of the connection handle and the query: both must be gone
        // before removeDatabase, or Qt reports the connection as still in use.
        const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
        QSqlDatabase db = AddFirebirdConnection(nome, p.database, p.user_name, p.password, p.role);
        if (!db.open()) {
            erroConexao = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(sql)) {
                erroConsulta = q.lastError().text();
            } else {
                q.addBindValue(id);
                if (!q.exec()) {
                    erroConsulta = q.lastError().text();
                } else if (q.next()) {
                    achou = true;
                    // The values are copied because the result ends with the connection. They keep
                    // the select's column order, on which Leitor relies.
                    for (int i = 0, n = q.record().count(); i < n; ++i) valores << q.value(i);
                }
            }
            q.finish();
        }
        db.close();
    }
    // Reached after failures to open, prepare or execute as well, so those do not leave a
    // registered connection behind.
    QSqlDatabase::removeDatabase(nome);
    // At most one of the two texts is set, since the query is tried only on an open connection. No
    // row is not an error: it returns false with `valores` untouched.
    if (!erroConexao.isEmpty()) throw EKorva(prefixoConexao + QStringLiteral("\"GetConnectionFactory.GetConnection\".\rError: ") + erroConexao);
    if (!erroConsulta.isEmpty()) throw EKorva(prefixoConsulta + QStringLiteral("\"ExecuteQuery\".\rError: ") + erroConsulta);
    return achou;
}

// The message of a row that could not be read, on the main thread.
void mostrarErro(const QString& texto)
{
    // On the main thread, or without an application object, the dialog is opened directly. From
    // another thread the call is queued with its own copy of the text and returns at once, so the
    // load goes on without waiting for the user.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        Dialogs().MessageDlg(texto, MsgType::Error, mbOK);
        return;
    }
    QMetaObject::invokeMethod(app, [texto] { Dialogs().MessageDlg(texto, MsgType::Error, mbOK); }, Qt::QueuedConnection);
}

// Removes every occurrence of each character listed in `tirar`: "12.345-678" with ".-" becomes
// "12345678".
QString semCaracteres(QString s, const char* tirar)
{
    for (const char* c = tirar; *c; ++c) s.remove(QLatin1Char(*c));
    return s;
}

// The order of the columns is the order of the reads in Configura_Emissor_Empresa. The joins are
// inner: a company without its municipality or its CONFIGURACOES_GERAIS row brings no row at all,
// and the issuer group stays empty.
const QString kSqlEmitente = QStringLiteral(
    "select e.ID, e.NOMEFANTASIA, e.RAZAOSOCIAL, e.ENDERECO, e.ENDERECONUM, e.COMPLEMENTO, e.BAIRRO, e.CEP, e.UF, "
    "e.FONE1, e.EMAIL1, e.CNPJ, e.INSCRICAO_ESTADUAL, e.INSCRICAO_ESTADUAL_ST, e.INSCRICAO_MUNICIPAL, e.TIPO_REGIME, "
    "e.SUFRAMA, e.CRT, e.ALIQUOTA_PIS, e.ALIQUOTA_COFINS, e.CODIGO_PAIS, e.NOME_PAIS, e.CNAE, m.NOME as cidade, "
    "m.CD_PREVIDENCIA as codigo_municipal, e.ALIQUOTA_ICMS, e.VINCO_IDKEYEMPRESA, g.USAR_DESCRICAO_LONGA_CUPOM, "
    "g.USAR_DESCRICAO_LONGA_NF "
    "from EMPRESA e join MUNICIPIO m on e.ID_MUNICIPIO = m.ID join CONFIGURACOES_GERAIS g on g.ID_EMPRESA = e.ID "
    "where e.ID = ?");

// Read by position, PROCESSO_EMISSAO included though its value is skipped. A column added in the
// middle needs its read at the same place.
const QString kSqlNFe = QStringLiteral(
    "select CERTIFICADO_DIGITAL_SERIE, CERTIFICADO_DIGITAL_CAMINHO, CERTIFICADO_DIGITAL_SENHA, TIPO_EMISSAO, "
    "FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, VERSAO_PROCESSO_EMISSAO, CAMINHO_LOGOMARCA, SALVAR_XML, "
    "CAMINHO_SALVAR_XML, CAMINHO_SCHEMAS, CAMINHO_ARQUIVO_DANFE, CAMINHO_SALVAR_PDF, WEBSERVICE_UF, "
    "WEBSERVICE_AMBIENTE, WEBSERVICE_PROXY_HOST, WEBSERVICE_PROXY_PORTA, WEBSERVICE_PROXY_USUARIO, "
    "WEBSERVICE_PROXY_SENHA, WEBSERVICE_VISUALIZAR, EMAIL_SERVIDOR_SMTP, EMAIL_PORTA, EMAIL_USUARIO, EMAIL_SENHA, "
    "EMAIL_ASSUNTO, EMAIL_AUTENTICA_SSL, EMAIL_TEXTO, USAR_NFCE, USAR_NFE_DIRETO, INFO_COMPL_PADRAO, "
    "VINCO_IDKEYSISTEMA_NFSAIDA, VINCO_IDKEYSISTEMA_NFE, VINCO_IDKEYSISTEMA_NFCE, VINCO_IDKEYSISTEMA_CCE, "
    "VINCO_IDKEYSISTEMA_CCE_SAIDA, CODIGO_CSC_IDTOKEN from NFE_CONFIGURACAO where ID_EMPRESA = ?");

// Seven columns, read in this order into TConfiguracaoSAT.
const QString kSqlSAT = QStringLiteral(
    "select ID, DESCRICAO, VERSAO_DADOS_ENT, CNPJ_SOFTWARE_HOUSE, ASSINATURA_AC, NUMERO_CAIXA, CODIGO_ATIVACAO "
    "from SAT where ID = ?");

const QString kPrefixoEmissor = QStringLiteral("Erro Dados Emissor ");

}  // namespace

// Cuts at the first bar: "7 | AB" has it at position 2, the part before is "7 " and the result
// "7".
QString TConfiguracaoNFe::IdCSC() const
{
    const qsizetype barra = Codigo_CSC_IdToken.indexOf(QLatin1Char('|'));
    return barra < 0 ? QString() : Codigo_CSC_IdToken.left(barra).trimmed();
}

// Takes all that follows the first bar, so a later bar belongs to the code: "7| AB|C " gives
// "AB|C".
QString TConfiguracaoNFe::CSC() const
{
    const qsizetype barra = Codigo_CSC_IdToken.indexOf(QLatin1Char('|'));
    return barra < 0 ? QString() : Codigo_CSC_IdToken.mid(barra + 1).trimmed();
}

TConfiguracao_NFe_NFCe* TConfiguracao_NFe_NFCe::GetInstance()
{
    // Made once, even when two threads ask at the same moment.
    static TConfiguracao_NFe_NFCe instancia;
    // The object lives until the program ends; callers must not delete it.
    return &instancia;
}

// The tag parameter tells this constructor from the private default one that GetInstance uses.
TConfiguracao_NFe_NFCe::TConfiguracao_NFe_NFCe(Publico)
{
    throw EKorva(QStringLiteral("Para obter uma instância de TConfiguracao_NFe_NFCe \rutilize TConfiguracao_NFe_NFCe.GetInstance !"));
}

void TConfiguracao_NFe_NFCe::Configura_Emissor_Empresa(int iID_Empresa)
{
    std::lock_guard<std::recursive_mutex> trava(travaCarga());
    // Set before any read, so it names the company asked for even when a load below raises.
    IdEmpresa = iID_Empresa;

    // Issuer.
    {
        // Filled apart from the live object, so a read that fails halfway leaves no mix of two
        // companies.
        TConfiguracaoEmitente novo;
        QVector<QVariant> v;
        if (primeiraLinha(kPrefixoEmissor, kPrefixoEmissor, kSqlEmitente, iID_Empresa, v)) {
            try {
                Leitor l(v);
                // e.ID, the first column, is not kept but must be passed over.
                l.pular();
                novo.Emit_Fantsia = l.texto();
                novo.Emit_Razao = l.texto();
                novo.Emit_Logradouro = l.texto();
                novo.Emit_Logra_numero = l.texto();
                novo.Emit_Logra_Complemento = l.texto();
                novo.Emit_Bairro = l.texto();
                novo.Emit_CEP = semCaracteres(l.texto(), ".-");
                novo.Emit_UF = l.texto();
                novo.Emit_Telefone = semCaracteres(l.texto(), "().-");
                novo.Emit_Email = l.texto();
                novo.Emit_CNPJ = semCaracteres(l.texto(), "./-");
                novo.Emit_IE = l.texto();
                novo.Emit_IE_ST = l.texto();
                novo.Emit_IM = l.texto();
                novo.Emit_TipoRegime = l.texto();
                novo.Emit_SUFRAMA = l.texto();
                novo.Emit_CRT = l.texto();
                novo.Emit_PIS = l.numero();
                novo.Emit_COFINS = l.numero();
                novo.Emit_CodigoPais = l.inteiro();
                novo.Emit_Pais = l.texto();
                novo.Emit_CNAE = l.texto();
                novo.Emit_Cidade = l.texto();
                novo.Emit_CodigoCidade = l.inteiro();
                novo.Emit_ICMS = l.numero();
                novo.IDKeyEmpresa = l.texto();
                novo.UsarDescr_Longa_Cupom = l.texto();
                novo.UsarDescr_Longa_NF = l.texto();
            } catch (const ELeitura& e) {
                // Drops the fields taken before the bad one; the assignment below then empties the
                // group.
                novo = TConfiguracaoEmitente();
                mostrarErro(QStringLiteral(" Problema ao carregar dados do Emitente da NFe.\r Verifique o preenchimento no Cadastro da Empresa corrente. \r Erro:") + e.texto);
            }
        }
        // The cast picks the issuer part alone, leaving the other groups untouched. It also runs
        // when no row came, which clears the former company's values.
        static_cast<TConfiguracaoEmitente&>(*this) = novo;
    }

    // NF-e settings.
    {
        TConfiguracaoNFe novo;
        QVector<QVariant> v;
        const QString prefixo = QStringLiteral("Erro Dados NFe ");
        if (primeiraLinha(prefixo, prefixo, kSqlNFe, iID_Empresa, v)) {
            try {
                Leitor l(v);
                novo.Certificado_Digital_Serie = l.texto();
                novo.Certificado_Digital_Caminho = l.texto();
                // One secret that cannot be revealed, here or further down, empties the whole NF-e
                // group, not just its own field.
                novo.Certificado_Digital_Senha = l.segredo();
                novo.Tipo_Emissao = l.inteiro();
                novo.Formato_Impressao_Danfe = l.inteiro();
                l.pular();  // PROCESSO_EMISSAO: the invoice form reads the company's default itself
                novo.Versao_Processo_Emissao = l.texto();
                novo.Caminho_Logomarca = l.texto();
                novo.Salvar_XML = l.texto();
                novo.Caminho_Salvar_XML = l.texto();
                novo.Caminho_SCHEMAS = l.texto();
                novo.Caminho_Arquivo_DANFE = l.texto();
                novo.Caminho_Salvar_PDF = l.texto();
                novo.WebService_UF = l.texto();
                novo.WebService_AMBIENTE = l.inteiro();
                novo.WebService_Proxy_HOST = l.texto();
                novo.WebService_Proxy_PORTA = l.texto();
                novo.WebService_Proxy_USUARIO = l.texto();
                novo.WebService_Proxy_SENHA = l.segredo();
                novo.WebService_Visualizar = l.texto();
                novo.Email_Servidor_SMTP = l.texto();
                novo.Email_PORTA = l.inteiro();
                novo.Email_USUARIO = l.texto();
                novo.Email_SENHA = l.segredo();
                novo.Email_Assunto = l.texto();
                novo.Email_Autentica_SSL = l.texto();
                novo.Email_Texto = l.texto();
                novo.Emit_Usar_NFCe = l.texto();
                novo.Emit_Usar_NFe_Direto = l.texto();
                novo.Emit_Info_Compl_Padrao = l.texto();
                novo.IdKeySistemaNFESaida = l.segredo();
                novo.IdKeySistemaNFE = l.segredo();
                novo.IdKeySistemaNFCE = l.segredo();
                novo.IdKeySistemaCCe = l.segredo();
                novo.IdKeySistemaCCe_Saida = l.segredo();
                novo.Codigo_CSC_IdToken = l.segredo();
            } catch (const ELeitura& e) {
                novo = TConfiguracaoNFe();
                mostrarErro(QStringLiteral(" Problema ao carregar dados da configurações NFe.\r Verifique o preenchimento no Cadastro da Empresa corrente. \r Erro:") + e.texto);
            }
        }
        static_cast<TConfiguracaoNFe&>(*this) = novo;
    }

    // SAT of this computer.
    const QString ini = ProgramFile(QStringLiteral("ConfigCaminhos.ini"));
    // The value must be exactly "SIM". Otherwise the load ends here and the SAT group is left as
    // it was.
    if (LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("USAR_NA_MAQUINA")) != QLatin1String("SIM")) return;
    const QString idSat = LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("ID_SAT"));
    bool ok = false;
    // Blanks around the number are accepted; an empty ID_SAT is not a number and raises.
    const int numero = idSat.trimmed().toInt(&ok);
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido").arg(idSat));
    TConfiguracaoSAT novo;
    QVector<QVariant> v;
    // The parsed number is bound, not the text of the file: "003" looks for "3".
    if (primeiraLinha(kPrefixoEmissor, QStringLiteral("Erro Dados Sat "), kSqlSAT, QString::number(numero), v)) {
        try {
            Leitor l(v);
            novo.ID_Sat = l.texto();
            novo.Descricao_Sat = l.texto();
            novo.Versao_Dados = l.texto();
            novo.CNPJ_Software_House = l.texto();
            novo.Assinatura_AC = l.texto();
            novo.Numero_Caixa = l.inteiro();
            novo.Codigo_Ativacao = l.segredo();
        } catch (const ELeitura& e) {
            novo = TConfiguracaoSAT();
            mostrarErro(QStringLiteral(" Problema ao carregar dados do SAT.\r Verifique o preenchimento no Cadastro do SAT. \r Erro:") + e.texto);
        }
    }
    static_cast<TConfiguracaoSAT&>(*this) = novo;
}

void CarregarConfiguracaoNFeEmSegundoPlano(int iID_Empresa)
{
    // The company is captured by value, since the caller may have returned before the task runs.
    QThreadPool::globalInstance()->start([iID_Empresa] {
        // No exception may leave a pool task, as that would end the program; both kinds become
        // messages.
        try {
            TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(iID_Empresa);
        } catch (const EKorva& e) {
            mostrarErro(e.message());
        } catch (const std::exception& e) {
            mostrarErro(QString::fromLocal8Bit(e.what()));
        }
    });
}
