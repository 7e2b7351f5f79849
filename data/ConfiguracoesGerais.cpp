/*
 * Serves the general settings of the company in use as typed values, and checks the supervisor
 * password that authorises restricted actions. The typed readers go through Valor, which takes its
 * row from DataSet, and DataSet reloads when the loaded company is no longer DMClient's current
 * one. Missing modules, rows or columns become empty values or the caller's default instead of
 * errors. The password takes another path: PedeSenhaMaster prompts, ConfereSenhaMaster reads the
 * stored value afresh from the database, and ConfereSenha decides by the form in which it is
 * stored.
 */
#include "data/ConfiguracoesGerais.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>
#include "data/PasswordHash.h"
#include "data/ReestruturaConcluida.h"
#include "data/TentativasSenha.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

namespace ConfigGerais {

// The prompt takes every password the settings accept.
static_assert(kSenhaMasterMaximo == kSupervisorPasswordMaxLength);

// Returns false without a client module or settings dataset. Loading a company other than
// idEmpresa_DM does not last: DataSet reloads at the next read when the two company numbers
// differ.
bool Carrega(int idEmpresa)
{
    if (!DMClient || !DMClient->cdsConfiguracoesGerais) return false;
    return DMClient->SelecionaConfig_Gerais_Empresa(idEmpresa);
}

// -1 means that there is no client module to ask.
int EmpresaCarregada() { return DMClient ? DMClient->idEmpresaConfigGerais : -1; }

TClientDataSet* DataSet()
{
    if (!DMClient || !DMClient->cdsConfiguracoesGerais) return nullptr;
    TClientDataSet* ds = DMClient->cdsConfiguracoesGerais;
    // A row being edited is the settings form's; it is never swapped under it.
    const bool editando = ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert;
    // The reload is lazy: when idEmpresa_DM goes from 1 to 2, nothing happens until the next read,
    // which then loads company 2. The result of the load is not passed on, so callers must still
    // test Active and IsEmpty.
    if (!editando && (!ds->Active() || DMClient->idEmpresaConfigGerais != DMClient->idEmpresa_DM))
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    return ds;
}

bool Existe()
{
    TClientDataSet* ds = DataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

// No dataset, a closed or empty one and an unknown column all give an invalid QVariant. Its isNull
// is true, so the typed readers treat these cases just like a NULL in the database.
QVariant Valor(const QString& coluna)
{
    TClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return QVariant();
    TField* f = ds->FindField(coluna);
    return f ? f->Value() : QVariant();
}

// Only trailing blanks go, such as the padding of fixed-width columns: "001  " becomes "001",
// while leading spaces stay.
QString Texto(const QString& coluna)
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return QString();
    QString s = v.toString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

// Only a capital S is true; NULL, an empty text, "N" and "s" are all false.
bool Flag(const QString& coluna) { return Texto(coluna).trimmed() == QLatin1String("S"); }

// Needs an explicit N. With no settings row or a NULL the answer is false, so payment forms are
// then filtered by company.
bool FormasPagamentoDeTodasEmpresas() { return Texto(QStringLiteral("VER_FORMPAGTO_EMPRESA")).trimmed() == QLatin1String("N"); }

// The fragment starts with " and ", so it must follow an existing where condition; it is empty
// when all companies are shown. The company number is bound as a parameter, but coluna goes into
// the SQL text as it is and must be a column name fixed in code.
SqlFragment CondicaoEmpresaFormasPagamento(int idEmpresa, const QString& coluna)
{
    if (FormasPagamentoDeTodasEmpresas()) return SqlFragment();
    return SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" = ?"), {idEmpresa});
}

// padrao covers both NULL and text that is no number. A stored 0 is a real value and is returned
// as 0.
int Inteiro(const QString& coluna, int padrao)
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return padrao;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : padrao;
}

double Real(const QString& coluna, double padrao)
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return padrao;
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toDouble();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : padrao;
}

Money Decimal(const QString& coluna)
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    bool ok = false;
    // Parsing the text first keeps decimal digits from passing through a binary double. The double
    // is the fallback, and a value that is no number at all ends as zero there.
    const Money m = Money::parse(v.toString(), &ok);
    return ok ? m : Money::fromDouble(v.toDouble());
}

// The list is built once, on the first call, and the returned reference stays valid until the
// program ends.
const std::vector<std::pair<QString, QVariant>>& ValoresPadrao()
{
    static const std::vector<std::pair<QString, QVariant>> v = {
        {QStringLiteral("ABRE_TELA_SEPARADA"), QStringLiteral("S")},
        {QStringLiteral("SALVAR_LOG"), QStringLiteral("S")},
        {QStringLiteral("IND_AUTORIZACAO"), QStringLiteral("N")},
        {QStringLiteral("BANCO_CONTA_CONCILIAR"), QStringLiteral("S")},
        {QStringLiteral("VERIFICA_IGPM_BC"), QStringLiteral("N")},
        {QStringLiteral("PERMITE_EDITAR_IMPOSTO_NF"), QStringLiteral("N")},
        {QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"), QStringLiteral("001")},
        {QStringLiteral("IMPRIMIR_ETIQUETA_NFCUPOM"), QStringLiteral("N")},
        {QStringLiteral("EMPRESA_SMS_PADRAO"), 1},
        {QStringLiteral("JUROS_QUITACAO_LOTE"), 0},
        {QStringLiteral("QUITARAMORTIZARSEMIGPM"), QStringLiteral("S")},
        {QStringLiteral("IGPM_BLOQUEAR"), QStringLiteral("N")},
        {QStringLiteral("CONTA_RECEBER_SEG_DIAS_BAIXA"), 20},
        {QStringLiteral("CONTA_PAGAR_SEG_DIAS_BAIXA"), 20},
        {QStringLiteral("CAIXA_CONTROLAR_CX_UNICO"), QStringLiteral("N")},
        {QStringLiteral("VENDEDOR_COMISSAO_PADRAO"), 0},
        {QStringLiteral("CLIENTE_TIPO_PADRAO"), 0},
        {QStringLiteral("FORNECEDOR_TIPO_PADRAO"), 0},
        {QStringLiteral("BAIXAR_COM_ESTOQUE_ZERO"), QStringLiteral("N")},
        {QStringLiteral("GUARDAR_NUM_NF_NO_NUM_DOC"), QStringLiteral("N")},
        {QStringLiteral("INCLUIR_NF_JA_COM_NUMERO"), QStringLiteral("N")},
        {QStringLiteral("CONSULTA_SETOR_ARVORE"), QStringLiteral("S")},
        {QStringLiteral("UTILIZA_CAIXA_TESOURARIA"), QStringLiteral("S")},
        {QStringLiteral("USAR_DESCRICAO_LONGA_CUPOM"), QStringLiteral("N")},
        {QStringLiteral("USAR_DESCRICAO_LONGA_NF"), QStringLiteral("N")},
        {QStringLiteral("USARANALISECLIENTECUPOM"), QStringLiteral("S")},
        {QStringLiteral("PERMITE_EDITAR_PRECO_OS"), QStringLiteral("N")},
        {QStringLiteral("FORMA_EMITIR_NFE"), 0},
        {QStringLiteral("USAR_EMPRESAS_USUARIO"), QStringLiteral("N")},
        {QStringLiteral("VER_CLIENTE_EMPRESA"), QStringLiteral("N")},
        {QStringLiteral("VER_FORMPAGTO_EMPRESA"), QStringLiteral("N")},
        {QStringLiteral("VER_PRODUTO_EMPRESA"), QStringLiteral("N")},
        {QStringLiteral("TAXA_SERVICO"), 0},
        {QStringLiteral("SALVAR_DESCR_OS_CAIXA"), QStringLiteral("N")},
        {QStringLiteral("SALVAR_DESCR_FORN_CAIXA"), QStringLiteral("N")},
        {QStringLiteral("UTILIZAR_AUTORIZACAO_PEDIDO"), QStringLiteral("N")},
        {QStringLiteral("SENHA_ATUAL"), 1},
        {QStringLiteral("PRODUTO_VERIFICA_PROMOCAO"), QStringLiteral("N")},
        {QStringLiteral("UTILIZAR_PLANO_CONTA_FORNEC"), QStringLiteral("N")},
        {QStringLiteral("ACORDO_MULTA"), 0.0},
        {QStringLiteral("ACORDO_JUROS"), 0.0},
        {QStringLiteral("LIMITE_DESCONTO_VENDA"), 0},
        {QStringLiteral("NF_ENTRADA_CALC_VL_UNIT"), QStringLiteral("N")},
        {QStringLiteral("FORMA_VISUALIZAR_PREDANFE"), 0},
        {QStringLiteral("SUBTRAIR_CHEQUE_PRE"), QStringLiteral("N")},
        {QStringLiteral("INSERIR_CHEQUE_NO_EXTRATO_AUTO"), QStringLiteral("N")},
        {QStringLiteral("USARMARGEMSUBSETOR"), QStringLiteral("N")},
        {QStringLiteral("USAR_PRECO_PROD_EMPRESA"), QStringLiteral("N")},
        {QStringLiteral("SEPRAR_VENCTO_TPRODUTO"), QStringLiteral("N")},
        {QStringLiteral("PERMITE_EDITAR_PRECO_PEDIDO"), QStringLiteral("N")},
        {QStringLiteral("PR_COMPRA_NO_PEDIDO"), QStringLiteral("N")},
    };
    return v;
}

// Listed columns are overwritten whether or not they already hold a value, so on an existing row
// this resets them. The dataset must already be in a state that accepts field changes.
void AplicaValoresPadrao(TClientDataSet& ds)
{
    for (const auto& [coluna, valor] : ValoresPadrao()) {
        TField* f = ds.FindField(coluna);
        // Columns the dataset lacks are skipped, so the list may name more than a given query
        // selects. Calculated fields are not stored and take no default.
        if (!f || f->Calculated()) continue;
        // BCD fields receive Money, so integer defaults such as 0 and doubles such as 0.0 reach
        // them in the same decimal type.
        if (f->DataType() == TFieldType::ftBCD) f->SetAsMoney(Money::fromDouble(valor.toDouble()));
        else f->SetValue(valor);
    }
}

// Trims just as ConfereSenha trims the typed text; otherwise a password saved with a space at its
// end would never match again.
QString DigestSenhaMaster(const QString& senha) { return HashPassword(senha.trimmed()); }

// Held as UTF-8 bytes, so it has to pass through QString::fromUtf8 before being shown.
const char* const kSenhaMasterNaoDefinida =
    "Atenção...\nA Senha Master desta empresa ainda não foi definida: nenhuma liberação é aceita sem ela.\n"
    "Um administrador a define em Configurações Gerais, aba \"Gerais\", \"Senha de Liberação Master\".";

namespace {
bool mesmoTexto(const QString& a, const QString& b)
{
    // Compared through fixed-length digests so that the time does not depend on where they differ.
    const QByteArray da = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray db = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    // Both digests are 32 bytes whatever the length of the texts, so one size is valid for both
    // buffers.
    return CRYPTO_memcmp(da.constData(), db.constData(), size_t(da.size())) == 0;
}

// Tells whether old password forms may still be accepted. Without a server module, or when the
// query fails with EKorva, the answer is no, so doubt leads to refusal.
bool aceitaValoresAntigos()
{
    if (!DMServer) return false;
    try {
        return !LegacyDigestsRefused(DMServer->Conexao());
    } catch (const EKorva&) {
        return false;
    }
}
} // namespace

namespace {
// The supervisor password as it is stored now, not as this station loaded the settings: one an
// administrator replaced or cleared at another station holds here at once.
QString senhaMasterGravada()
{
    // The settings already loaded are used only when one of the two data modules is missing.
    if (!DMClient || !DMServer) return Texto(QStringLiteral("SENHA_MASTER"));
    const QVariant v = DMClient->ConsultaValor(QStringLiteral("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"),
                                               {DMClient->idEmpresa_DM}, QStringLiteral("Senha Master"));
    // NULL becomes an empty text, which counts as undefined. Leading spaces are kept because
    // ConfereSenhaMaster matches this text against the column in its update.
    QString s = v.isNull() ? QString() : v.toString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}
} // namespace

// A value made only of blanks counts as undefined.
bool SenhaMasterDefinida() { return !senhaMasterGravada().trimmed().isEmpty(); }

// Checks a typed password against a stored digest or an old clear text. When substituir comes back
// true, the password matched but its stored form is outdated, and the caller is expected to save a
// new digest.
bool ConfereSenha(const QString& armazenada, const QString& digitada, bool* substituir, bool aceitaLegado)
{
    if (substituir) *substituir = false;
    const QString guardada = armazenada.trimmed();
    const QString texto = digitada.trimmed();
    // An empty side never matches, so an undefined password cannot be satisfied by typing nothing.
    if (guardada.isEmpty() || texto.isEmpty()) return false;
    if (IsSaltedPasswordDigest(guardada) || IsLegacyPasswordDigest(guardada)) {
        try {
            return VerifyPassword(guardada, texto, substituir, aceitaLegado);
        } catch (const std::exception&) {
            // A digest that cannot be verified counts as a wrong password; the exception does not
            // reach the prompt.
            return false;
        }
    }
    // Anything else is a password an older version kept in clear: accepted once, before the
    // upgrade that takes such values under the salted digest.
    if (!aceitaLegado) return false;
    const bool ok = mesmoTexto(guardada, texto);
    if (ok && substituir) *substituir = true;
    return ok;
}

bool ConfereSenhaMaster(const QString& digitada)
{
    const QString texto = digitada.trimmed();
    const QString guardada = senhaMasterGravada();
    // The order matters: for a salted digest the && stops at once, and the database is not asked
    // whether old forms are still accepted.
    const bool legado = !IsSaltedPasswordDigest(guardada) && aceitaValoresAntigos();
    bool refazer = false;
    const bool ok = ConfereSenha(guardada, texto, &refazer, legado);
    // Replaces an outdated stored form after a correct entry, the one moment when the plain
    // password is at hand. The outcome of this update does not change ok, so a failed rewrite does
    // not turn a right password into a wrong one.
    if (ok && refazer && DMClient) {
        const int empresa = DMClient->idEmpresa_DM;
        // Only the row that still holds the value read (another station may have replaced it).
        if (DMClient->Executa(QStringLiteral("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = ? and SENHA_MASTER = ?"),
                              {DigestSenhaMaster(texto), empresa, guardada}, QStringLiteral("Senha Master"))) {
            TClientDataSet* ds = DMClient->cdsConfiguracoesGerais;
            // Refreshes the loaded row so that it holds the new digest. It runs only in browse
            // state, because a reload would discard changes being typed in the settings form.
            if (ds && ds->State() == TDataSetState::dsBrowse) Carrega(empresa);
        }
    }
    return ok;
}

// Returns true only after a correct password. With none defined it explains why and returns false
// without prompting; otherwise it asks again after each wrong entry until the user succeeds or
// cancels.
bool PedeSenhaMaster()
{
    using TentativasSenha::Tipo;
    if (!SenhaMasterDefinida()) {
        BringApplicationToFront();
        ShowMessage(QString::fromUtf8(kSenhaMasterNaoDefinida));
        return false;
    }
    for (;;) {
        QString digitada;
        // Cancelling is the only way out without a correct password, and it is not recorded as a
        // failed attempt.
        if (!Dialogs().SupervisorPassword(digitada)) return false;
        // Placed between typing and checking, so any wait it imposes falls on right and wrong
        // passwords alike.
        TentativasSenha::EsperaAntesDaTentativa(Tipo::Supervisor);
        if (ConfereSenhaMaster(digitada)) {
            TentativasSenha::RegistraSucesso(Tipo::Supervisor);
            return true;
        }
        // The record needs the company and user held by DMClient. User 7 is described as "7 - "
        // followed by NomeUsuario.
        if (DMClient)
            TentativasSenha::RegistraFalha(Tipo::Supervisor, DMClient->idEmpresa_DM, DMClient->IDUsuario,
                                           QStringLiteral("%1 - %2").arg(DMClient->IDUsuario).arg(DMClient->NomeUsuario));
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Senha Master Inválida."));
    }
}

} // namespace ConfigGerais
