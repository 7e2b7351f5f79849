/*
 * Reloads the issuer and NF-e settings of one company into the single shared object.
 * Configura_Emissor_Empresa opens a temporary connection through conexao, lets linha copy one row
 * of EMPRESA and one of NFE_CONFIGURACAO into maps keyed by upper-case column name, and drops the
 * connection with fecha. The members are then filled from the maps by small converters that settle
 * what null and padding become. Since assignment starts after both rows are there, a failed read
 * leaves the former settings standing beside the new text in Erro.
 */
#include "fiscal/uConfiguracao_NFe_NFCe.h"
#include "data/uDMServer.h"
#include "platform/SecretBox.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

namespace {

// One fixed name serves each reload, so two reloads must not overlap: the second would remove the
// connection the first is reading from.
const QString kConexao = QStringLiteral("korva_configuracao_nfe");

// The connection of the settings: a copy of the main connection's settings, made for one
// reload and dropped after it (the main connection may point at another database by then).
QSqlDatabase conexao(QString& erro)
{
    // On failure the caller gets a handle that is not open, with the reason in erro, so it tests
    // isOpen() and not a return code.
    if (!DMServer) {
        erro = QStringLiteral("Módulo de dados não criado");
        return QSqlDatabase();
    }
    if (QSqlDatabase::contains(kConexao)) QSqlDatabase::removeDatabase(kConexao);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(DMServer->Conexao(), kConexao);
    if (!db.open()) erro = db.lastError().text();
    return db;
}

void fecha()
{
    {
        // The inner block ends the life of this handle before removeDatabase: Qt wants no
        // QSqlDatabase copy alive when a connection is removed. The false argument keeps the
        // lookup from opening the connection again.
        QSqlDatabase db = QSqlDatabase::database(kConexao, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(kConexao);
}

// Reads the first row of a query with one bound ID. A false result has two meanings: erro filled
// when the query failed, erro untouched when no row matched; the caller relies on this to word its
// message.
bool linha(QSqlDatabase db, const QString& sql, int id, QVariantMap& out, QString& erro)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(id);
    if (!q.exec()) {
        erro = q.lastError().text();
        return false;
    }
    if (!q.next()) return false;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        QVariant v = q.value(i);
        // Text that the driver delivers as bytes is decoded here as UTF-8, so the converters below
        // can treat it like other strings.
        if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
        out.insert(r.fieldName(i).toUpper(), v);
    }
    return true;
}

QString texto(const QVariantMap& m, const char* c) { return m.value(QString::fromLatin1(c)).toString().trimmed(); }
// The default stands in for a missing column or a null. A text that is not a number gives 0, not
// the default, because toInt() decides there.
int inteiro(const QVariantMap& m, const char* c, int padrao = 0)
{
    const QVariant v = m.value(QString::fromLatin1(c));
    return v.isNull() || !v.isValid() ? padrao : v.toInt();
}
// Just a capital "S", after trimming, counts as yes; null, "N" and "s" give false.
bool sim(const QVariantMap& m, const char* c) { return texto(m, c) == QLatin1String("S"); }
// The value as the row holds it (untrimmed; empty for null).
QString bruto(const QVariantMap& m, const char* c) { return m.value(QString::fromLatin1(c)).toString(); }
double numero(const QVariantMap& m, const char* c) { return m.value(QString::fromLatin1(c)).toDouble(); }

}  // namespace

TConfiguracao_NFe_NFCe* TConfiguracao_NFe_NFCe::GetInstance()
{
    static TConfiguracao_NFe_NFCe instancia;
    return &instancia;
}

bool TConfiguracao_NFe_NFCe::Configura_Emissor_Empresa(int idEmpresa)
{
    // Must be empty before the reads, since an empty Erro after a failed linha is what tells "row
    // not found" from a database error.
    Erro.clear();
    QVariantMap e, n;
    {
        QSqlDatabase db = conexao(Erro);
        bool ok = db.isOpen();
        if (ok && !linha(db, QStringLiteral("select * from EMPRESA where ID = ?"), idEmpresa, e, Erro)) {
            if (Erro.isEmpty()) Erro = QStringLiteral("Empresa %1 não encontrada.").arg(idEmpresa);
            ok = false;
        }
        if (ok && !linha(db, QStringLiteral("select * from NFE_CONFIGURACAO where ID_EMPRESA = ?"), idEmpresa, n, Erro)) {
            if (Erro.isEmpty()) Erro = QStringLiteral("Configurações da NF-e da empresa %1 não encontradas.").arg(idEmpresa);
            ok = false;
        }
        // Gives up the last local handle so that fecha can remove the connection; this runs on
        // failure too, before the return.
        db = QSqlDatabase();
        fecha();
        if (!ok) return false;
    }
    // A password that cannot be revealed becomes empty and leaves its message in Erro, while the
    // reload goes on with the other settings and still returns true.
    auto senha = [this](const QString& guardada) {
        try {
            return RevealSecret(guardada);
        } catch (const ESecretBox& x) {
            Erro = x.message();
            return QString();
        }
    };
    IdEmpresa = idEmpresa;
    NomeFantasia = texto(e, "NOMEFANTASIA");
    RazaoSocial = texto(e, "RAZAOSOCIAL");
    CNPJ = texto(e, "CNPJ");
    InscricaoEstadual = texto(e, "INSCRICAO_ESTADUAL");
    InscricaoMunicipal = texto(e, "INSCRICAO_MUNICIPAL");
    UF = texto(e, "UF");
    CRT = texto(e, "CRT");
    TipoRegime = texto(e, "TIPO_REGIME");
    CNAE = texto(e, "CNAE");
    IdKeyEmpresa = texto(e, "VINCO_IDKEYEMPRESA");
    CertificadoSerie = texto(n, "CERTIFICADO_DIGITAL_SERIE");
    CertificadoSenha = senha(texto(n, "CERTIFICADO_DIGITAL_SENHA"));
    CertificadoCaminho = texto(n, "CERTIFICADO_DIGITAL_CAMINHO");
    TipoEmissao = inteiro(n, "TIPO_EMISSAO", 1);
    FormatoDanfe = inteiro(n, "FORMATO_IMPRESSAO_DANFE", 1);
    ProcessoEmissao = inteiro(n, "PROCESSO_EMISSAO", 1);
    VersaoProcesso = texto(n, "VERSAO_PROCESSO_EMISSAO");
    CaminhoLogomarca = texto(n, "CAMINHO_LOGOMARCA");
    CaminhoSalvarXML = texto(n, "CAMINHO_SALVAR_XML");
    CaminhoSchemas = texto(n, "CAMINHO_SCHEMAS");
    CaminhoDanfe = texto(n, "CAMINHO_ARQUIVO_DANFE");
    CaminhoPDF = texto(n, "CAMINHO_SALVAR_PDF");
    SalvarXML = sim(n, "SALVAR_XML");
    WebServiceUF = texto(n, "WEBSERVICE_UF");
    WebServiceAmbiente = inteiro(n, "WEBSERVICE_AMBIENTE");
    ProxyHost = texto(n, "WEBSERVICE_PROXY_HOST");
    ProxyPorta = inteiro(n, "WEBSERVICE_PROXY_PORTA");
    ProxyUsuario = texto(n, "WEBSERVICE_PROXY_USUARIO");
    ProxySenha = senha(texto(n, "WEBSERVICE_PROXY_SENHA"));
    WebServiceVisualizar = sim(n, "WEBSERVICE_VISUALIZAR");
    EmailServidor = texto(n, "EMAIL_SERVIDOR_SMTP");
    EmailPorta = inteiro(n, "EMAIL_PORTA");
    EmailUsuario = texto(n, "EMAIL_USUARIO");
    EmailSenha = senha(texto(n, "EMAIL_SENHA"));
    EmailAssunto = texto(n, "EMAIL_ASSUNTO");
    EmailSSL = sim(n, "EMAIL_AUTENTICA_SSL");
    EmailTexto = n.value(QStringLiteral("EMAIL_TEXTO")).toString();
    UsarNFCe = sim(n, "USAR_NFCE");
    UsarNFeDireto = sim(n, "USAR_NFE_DIRETO");
    InfoComplPadrao = n.value(QStringLiteral("INFO_COMPL_PADRAO")).toString();
    CSC_IdToken = texto(n, "CODIGO_CSC_IDTOKEN");
    IdKeyNFe = texto(n, "VINCO_IDKEYSISTEMA_NFE");
    IdKeyNFCe = texto(n, "VINCO_IDKEYSISTEMA_NFCE");
    IdKeyNFSaida = texto(n, "VINCO_IDKEYSISTEMA_NFSAIDA");
    IdKeyCCe = texto(n, "VINCO_IDKEYSISTEMA_CCE");
    IdKeyCCeSaida = texto(n, "VINCO_IDKEYSISTEMA_CCE_SAIDA");
    // The Emit_ texts stay untrimmed, unlike the members above: a stored "S " gives UsarNFCe true
    // but Emit_Usar_NFCe "S ", so comparisons on them must allow for padding.
    Emit_Razao = bruto(e, "RAZAOSOCIAL");
    Emit_Logradouro = bruto(e, "ENDERECO");
    Emit_Logra_numero = bruto(e, "ENDERECONUM");
    Emit_UF = bruto(e, "UF");
    Emit_TipoRegime = bruto(e, "TIPO_REGIME");
    Emit_PIS = numero(e, "ALIQUOTA_PIS");
    Emit_COFINS = numero(e, "ALIQUOTA_COFINS");
    Emit_ICMS = numero(e, "ALIQUOTA_ICMS");
    Emit_Usar_NFCe = bruto(n, "USAR_NFCE");
    Emit_Usar_NFe_Direto = bruto(n, "USAR_NFE_DIRETO");
    Emit_Info_Compl_Padrao = bruto(n, "INFO_COMPL_PADRAO");
    Carregado = true;
    return true;
}
