/*
 * Provides the fallback bank layout and the dispatcher that owns the layout in use. The base
 * layout computes the bar code digit, the typeable line and the remittance file name, and checks
 * return files; steps that depend on the bank give a neutral value or raise an error. It reaches
 * the slip and the payee through its owner. The dispatcher starts with the base layout and
 * replaces it only when another is ready. One modulo calculator is shared by the digit routines,
 * so each sets it up before use.
 */
#include "bankslips/ZUZuBanco.h"

#include <QFileInfo>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuUtil.h"

using namespace ZUZu;

// ---------------------------------------------------------------------------
// Layout base

TZUZuBancoClass::TZUZuBancoClass(TZUZuBanco* AOwner)
    : fpAOwner(AOwner),
      fpNome(QStringLiteral("Não definido")),
      fpCodigosMoraAceitos(QStringLiteral("12")),
      fpCodigosGeracaoAceitos(QStringLiteral("0123456789"))
{
    fpModulo.CalculoPadrao();
}

TZUZuBancoClass::~TZUZuBancoClass() = default;

TZUZuBoleto* TZUZuBancoClass::ZUZuBoleto() const
{
    return fpAOwner ? fpAOwner->ZUZuBoleto() : nullptr;
}

// The 400 limit also applies when there is no slip to ask.
int TZUZuBancoClass::DiasMaximosBaixa() const
{
    const TZUZuBoleto* b = ZUZuBoleto();
    return b && b->LayoutRemessa == c240 ? fpDiasMaximosBaixa240 : fpDiasMaximosBaixa400;
}

TZUZuCedente* TZUZuBancoClass::Cedente() const
{
    TZUZuBoleto* b = ZUZuBoleto();
    return b ? b->Cedente() : nullptr;
}

// Callers with a return type have no return statement after this call, so it must always leave by
// the exception.
void TZUZuBancoClass::ErroFuncaoNaoImplementada(const QString& NomeFuncao) const
{
    RaiseBoleto(QStringLiteral("Função %1 não implementada  para o banco %2").arg(NomeFuncao, fpNome)
                + QStringLiteral("\r\nEsta rotina ainda não foi desenvolvida para este banco; ")
                + QStringLiteral("fale com o suporte do sistema para incluí-la.")
                + QStringLiteral("\r\nSuporte: consulte o menu Ajuda do sistema."));
}

// One call can add several records: "A\r\nB" appends two lines, and an empty text appends one
// empty line.
void TZUZuBancoClass::AdicionarRegistro(QStringList& ARemessa, const QString& registro, bool maiusculas)
{
    QString texto = maiusculas ? TextoRemessa(registro) : registro;
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    for (const QString& l : linhas)
        ARemessa.append(l);
}

QString TZUZuBancoClass::GetLocalPagamento()
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(fpNome);
}

QString TZUZuBancoClass::MontarFatorVencimento(const QDate& DataVencimento)
{
    if (!DataVencimento.isValid())
        return QStringLiteral("0000");
    // The factor counts days from 03/07/2000 (factor 1000) and starts again at 1000
    // every 9000 days: 21/02/2025 is 9999 and 22/02/2025 is 1000 again.
    const int64_t n = QDate(2000, 7, 3).daysTo(DataVencimento);
    int64_t f = n % 9000 + 1000;  // C++ keeps the sign of n, as the factor rule needs
    // Dates before the base day give smaller factors: one day before gives 0999, and 1000 days
    // before gives 0. The clamp keeps a negative number from reaching ZeroFill.
    if (f <= 0)
        f = 0;
    return ZeroFill(f, 4);
}

// Resets the calculator first, because MontarLinhaDigitavel leaves it set to modulo 10.
QString TZUZuBancoClass::CalcularDigitoBarras(const QString& CodigoBarras)
{
    fpModulo.CalculoPadrao();
    fpModulo.Documento = CodigoBarras;
    fpModulo.Calcular();
    const int r = fpModulo.ModuloFinal;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so they become 1. A
    // remainder of 4 gives 7.
    if (r == 0 || r == 1 || r == 10)
        return QStringLiteral("1");
    return QString::number(11 - r);
}

int TZUZuBancoClass::LarguraRegistroRemessa(int, int larguraDoLayout) const
{
    return larguraDoLayout;
}

QString TZUZuBancoClass::CalcularDigitoVerificador(TZUZuTitulo*)
{
    return QString();
}

// With an owner the dispatcher's limit counts; the layout's own field serves only without one.
int TZUZuBancoClass::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&)
{
    return fpAOwner ? fpAOwner->TamanhoMaximoNossoNum() : fpTamanhoMaximoNossoNum;
}

// The text is the enum's ordinal, so reordering the enum changes what is written.
QString TZUZuBancoClass::TipoDescontoToString(TZUZuTipoDesconto AValue)
{
    return QString::number(int(AValue));
}

QString TZUZuBancoClass::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia)
{
    return QString();
}

TZUZuTipoOcorrencia TZUZuBancoClass::CodOcorrenciaToTipo(int)
{
    return toRemessaRegistrar;
}

QString TZUZuBancoClass::TipoOCorrenciaToCod(TZUZuTipoOcorrencia)
{
    return QString();
}

QString TZUZuBancoClass::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia, int)
{
    return QString();
}

QString TZUZuBancoClass::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia, const QString&)
{
    return QString();
}

TZUZuTipoOcorrencia TZUZuBancoClass::CodOcorrenciaToTipoRemessa(int)
{
    return toRemessaRegistrar;
}

QString TZUZuBancoClass::TipoOcorrenciaToCodRemessa(TZUZuTipoOcorrencia)
{
    return QStringLiteral("01");
}

QString TZUZuBancoClass::MontarCodigoBarras(TZUZuTitulo*)
{
    return QString();
}

QString TZUZuBancoClass::MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo)
{
    return ZUZuTitulo ? ZUZuTitulo->NossoNumero() : QString();
}

QString TZUZuBancoClass::NossoNumeroRegistrado(TZUZuTitulo* ZUZuTitulo)
{
    return ZUZuTitulo ? ZUZuTitulo->NossoNumero() : QString();
}

// Expects the full 44 digits and does not check the length. The result has 47 digits: fields of
// 10, 11 and 11 with their check digits, the bar code's own digit, then the 14 digits of factor
// and value.
QString TZUZuBancoClass::MontarLinhaDigitavel(const QString& CodigoBarras, TZUZuTitulo*)
{
    // These settings stay in fpModulo after the return, so another digit routine must not rely on
    // the defaults.
    fpModulo.FormulaDigito = frModulo10;
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 1;
    fpModulo.MultiplicadorAtual = 0;

    auto digito = [this](const QString& campo) {
        fpModulo.Documento = campo;
        fpModulo.Calcular();
        return QString::number(fpModulo.DigitoFinal);
    };
    // Positions of the 44-digit bar code are 1-based in the bank rules.
    auto pos = [&CodigoBarras](int inicio, int tamanho) { return CodigoBarras.mid(inicio - 1, tamanho); };

    // Takes positions 1-3 and 20-24 around a fixed 9: bank 001 and free digits 12345 give
    // 001912345, printed as 00191.2345 plus its digit.
    const QString campo1 = pos(1, 3) + QLatin1Char('9') + pos(20, 5);
    const QString campo2 = pos(25, 10);
    const QString campo3 = pos(35, 10);
    const QString f1 = campo1.left(5) + QLatin1Char('.') + campo1.mid(5, 4) + digito(campo1);
    const QString f2 = campo2.left(5) + QLatin1Char('.') + campo2.mid(5, 5) + digito(campo2);
    const QString f3 = campo3.left(5) + QLatin1Char('.') + campo3.mid(5, 5) + digito(campo3);
    return f1 + QLatin1Char(' ') + f2 + QLatin1Char(' ') + f3 + QLatin1Char(' ') + pos(5, 1)
        + QLatin1Char(' ') + pos(6, 14);
}

QString TZUZuBancoClass::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    return QString();
}

QString TZUZuBancoClass::MontarCampoCarteira(TZUZuTitulo* ZUZuTitulo)
{
    return ZUZuTitulo ? ZUZuTitulo->Carteira() : QString();
}

void TZUZuBancoClass::GerarRegistroHeader400(int, QStringList&)
{
    ErroFuncaoNaoImplementada(QStringLiteral("GerarRemessa400"));
}

QString TZUZuBancoClass::GerarRegistroHeader240(int)
{
    ErroFuncaoNaoImplementada(QStringLiteral("GerarRemessa240"));
}

void TZUZuBancoClass::GerarRegistroTransacao400(TZUZuTitulo*, QStringList&) {}

QString TZUZuBancoClass::GerarRegistroTransacao240(TZUZuTitulo*)
{
    return QString();
}

void TZUZuBancoClass::GerarRegistroTrailler400(QStringList&) {}

QString TZUZuBancoClass::GerarRegistroTrailler240(QStringList&)
{
    return QString();
}

void TZUZuBancoClass::LerRetorno400(QStringList&)
{
    ErroFuncaoNaoImplementada(QStringLiteral("LerRetorno400"));
}

void TZUZuBancoClass::LerRetorno240(QStringList&)
{
    ErroFuncaoNaoImplementada(QStringLiteral("LerRetorno240"));
}

// Needs an owner with a slip. A file name set on the slip is used without testing whether the file
// exists.
QString TZUZuBancoClass::CalcularNomeArquivoRemessa()
{
    TZUZuBoleto* b = ZUZuBoleto();
    const QString dir = b->DirArqRemessa;
    if (!b->NomeArqRemessa.isEmpty())
        return dir + QLatin1Char('/') + b->NomeArqRemessa;
    const QString prefixo = QStringLiteral("cb") + QDate::currentDate().toString(QStringLiteral("ddMM"));
    // Takes the first free number: on 5 March the names run from cb050301.rem to cb050399.rem, and
    // a gap left by a deleted file is filled again.
    for (int seq = 1; seq <= 99; ++seq) {
        const QString nome = dir + QLatin1Char('/') + prefixo + ZeroFill(seq, 2) + QStringLiteral(".rem");
        if (!QFileInfo::exists(nome))
            return nome;
    }
    // Never overwrite one of the day's files.
    RaiseBoleto(QStringLiteral("Já existem 99 arquivos de remessa de hoje na pasta:\r\n%1\r\n"
                               "Informe o nome do arquivo de remessa.").arg(dir));
}

// Returns true or raises; it does not return false. LeCedenteRetorno skips every check, and an
// empty argument skips its own. ACNPJCPF must hold digits only, since just the payee's side is
// stripped.
bool TZUZuBancoClass::ValidarDadosRetorno(const QString& AAgencia, const QString& AContaCedente,
                                          const QString& ACNPJCPF, bool AValidaCodCedente)
{
    TZUZuBoleto* b = ZUZuBoleto();
    if (b->LeCedenteRetorno)
        return true;
    TZUZuCedente* c = b->Cedente();
    if (!ACNPJCPF.isEmpty() && ACNPJCPF != OnlyNumber(c->CNPJCPF()))
        RaiseBoleto(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(ACNPJCPF));
    // The branch is compared only inside this block, so an empty account skips it too.
    if (!AContaCedente.isEmpty()) {
        // Leading zeros are not part of a branch or an account number: a file writes them
        // zero-filled to its own field widths.
        auto semZeros = [](const QString& numero) {
            qsizetype i = 0;
            while (i < numero.size() && numero.at(i) == QLatin1Char('0'))
                ++i;
            return numero.mid(i);
        };
        bool confere = semZeros(AAgencia) == semZeros(OnlyNumber(c->Agencia()));
        if (confere) {
            if (AValidaCodCedente) {
                // Compared as numbers, so 00123 equals 123.
                confere = StrToIntDef(AContaCedente, 0) == StrToIntDef(OnlyNumber(c->CodigoCedente), 0);
            } else {
                // A field narrower than the payee's account holds its last digits; one as wide
                // or wider holds the whole number.
                const QString conta = OnlyNumber(c->Conta());
                // For account 123456, a five-digit field must be 23456, while 000123456 matches
                // once the zeros are dropped.
                confere = AContaCedente.size() < conta.size()
                    ? conta.right(AContaCedente.size()) == AContaCedente
                    : semZeros(AContaCedente) == semZeros(conta);
            }
        }
        if (!confere)
            RaiseBoleto(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                            .arg(AAgencia, AContaCedente));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Dispatcher

TZUZuBanco::TZUZuBanco(TZUZuBoleto* AOwner) : fZUZuBoleto(AOwner)
{
    if (!AOwner)
        RaiseBoleto(QStringLiteral("Aowner deve ser do tipo TZUZuBoleto"));
    fBancoClass = std::make_unique<TZUZuBancoClass>(this);
}

TZUZuBanco::~TZUZuBanco() = default;

// If building the new layout raises, the old layout and type stay in force, but a default payment
// text is already cleared and will be filled again on the next read.
void TZUZuBanco::setTipoCobranca(TZUZuTipoCobranca AValue)
{
    if (AValue == fTipoCobranca)
        return;
    // A text that was only the old bank's default does not survive the change.
    if (fLocalPagamento == fBancoClass->GetLocalPagamento())
        fLocalPagamento.clear();
    // The new layout is built before the old one goes, so that the dispatcher never
    // stands without a layout.
    std::unique_ptr<TZUZuBancoClass> novo = CriarBancoClass(AValue, this);
    fBancoClass = std::move(novo);
    fTipoCobranca = AValue;
}

// The layout's default is stored on first read, which is why the setters compare the text with
// that default before changing layouts.
QString TZUZuBanco::LocalPagamento()
{
    if (fLocalPagamento.isEmpty())
        fLocalPagamento = fBancoClass->GetLocalPagamento();
    return fLocalPagamento;
}

// Strips trailing spaces only. A blank text becomes empty, so the next read returns the layout's
// default.
void TZUZuBanco::setLocalPagamento(const QString& AValue)
{
    QString v = AValue;
    while (!v.isEmpty() && v.back().isSpace())
        v.chop(1);
    fLocalPagamento = v;
}

// Takes ownership of the layout and ignores null. fTipoCobranca is left as it was, so a later
// setTipoCobranca with that same type returns early and keeps the layout installed here.
void TZUZuBanco::InstalarBancoClass(std::unique_ptr<TZUZuBancoClass> layout)
{
    if (!layout)
        return;
    if (fLocalPagamento == fBancoClass->GetLocalPagamento())
        fLocalPagamento.clear();
    fBancoClass = std::move(layout);
}
