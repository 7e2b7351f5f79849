/*
 * Sends commands to the fiscal integrator by exchanging XML files in two folders. TZUZuIntegrador
 * keeps the component, method and parameters; Enviar draws a session number, builds the command
 * with TMetodo and TParametro on a shared generator and hands it to TComandoIntegrador, which
 * writes the file and polls for the reply. The session number ties the two together, since a reply
 * is recognised by the number it carries. The method name must be set before Enviar. Failures are
 * logged and then thrown, a timeout among them.
 */
#include "nfe/transmission/ZUZuIntegrador.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "nfe/transmission/ZUZuDFeUtil.h"

// Its length is fixed, so the log does not show how long the secret was.
const QString MascaraSegredo = QStringLiteral("********");

// Each tag is masked both in plain form and with escaped brackets, as it appears when XML travels
// inside another XML's value. The match is the shortest possible, so two occurrences are masked
// separately and the text between them survives; it may also span lines.
QString MascararConteudoTags(const QString& texto, const QStringList& tags)
{
    QString r = texto;
    for (const QString& tag : tags) {
        const QString t = QRegularExpression::escape(tag);
        for (const QString& padrao :
             {QStringLiteral("(<%1>)(.*?)(</%1>)").arg(t), QStringLiteral("(&lt;%1&gt;)(.*?)(&lt;/%1&gt;)").arg(t)}) {
            const QRegularExpression re(padrao, QRegularExpression::DotMatchesEverythingOption);
            r.replace(re, QStringLiteral("\\1") + MascaraSegredo + QStringLiteral("\\3"));
        }
    }
    return r;
}

// ---- TIntegradorResposta -------------------------------------------------------------------

void TIntegradorResposta::Clear()
{
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
}

// Assigns only what it finds, so a field absent from the reply keeps its earlier value. Clear has
// to run first, as EnviaComando does.
void TIntegradorResposta::LerResposta(const QString& XML)
{
    FLeitor.Arquivo = XML;
    if (FLeitor.rExtrai(1, QStringLiteral("Integrador")).isEmpty())
        return;
    if (!FLeitor.rExtrai(2, QStringLiteral("Identificador")).isEmpty())
        Identificador = int(FLeitor.rCampo(tcInt, QStringLiteral("valor")).AsInteger());
    if (!FLeitor.rExtrai(2, QStringLiteral("IntegradorResposta")).isEmpty()) {
        Codigo = FLeitor.rCampo(tcStr, QStringLiteral("Codigo")).AsString();
        Valor = FLeitor.rCampo(tcStr, QStringLiteral("Valor")).AsString();
    }
}

// ---- TMetodo, TParametro -------------------------------------------------------------------

namespace {
constexpr int TamanhoMaximo = 999999999;
}

// Leaves Componente, Metodo and, when asked for, Parametros open: the parameters are written next,
// and FinalizarMetodo must follow to close them.
void TMetodo::GerarMetodo(int Valor, const QString& Componente, const QString& Metodo)
{
    FGerador.wGrupo(QStringLiteral("Integrador"));
    FGerador.wGrupo(QStringLiteral("Identificador"));
    FGerador.wCampo(tcStr, QString(), QStringLiteral("Valor"), 0, TamanhoMaximo, 1, QString::number(Valor),
                    QStringLiteral("Valor do Identificador"));
    FGerador.wGrupo(QStringLiteral("/Identificador"));
    FGerador.wGrupo(QStringLiteral("Componente Nome=\"") + Componente + QLatin1Char('"'));
    FGerador.wGrupo(QStringLiteral("Metodo Nome=\"") + Metodo + QLatin1Char('"'));
    if (AdicionarParametros)
        FGerador.wGrupo(QStringLiteral("Parametros"));
}

// Closes in the reverse order of GerarMetodo. AdicionarParametros must not change between the two
// calls, or the tags would not pair.
void TMetodo::FinalizarMetodo()
{
    if (AdicionarParametros)
        FGerador.wGrupo(QStringLiteral("/Parametros"));
    FGerador.wGrupo(QStringLiteral("/Metodo"));
    FGerador.wGrupo(QStringLiteral("/Componente"));
    FGerador.wGrupo(QStringLiteral("/Integrador"));
}

void TParametro::GerarParametro(const QString& Nome, const TValorCampo& Valor, TfisTipoCampo Tipo, bool ParseTextoXML)
{
    FGerador.wGrupo(QStringLiteral("Parametro"));
    FGerador.wCampo(tcStr, QString(), QStringLiteral("Nome"), 0, TamanhoMaximo, 1, Nome, QStringLiteral("Nome do Parâmetro"));
    FGerador.wCampo(Tipo, QString(), QStringLiteral("Valor"), 0, TamanhoMaximo, 1, Valor, QStringLiteral("Valor do Parâmetro"),
                    ParseTextoXML);
    FGerador.wGrupo(QStringLiteral("/Parametro"));
}

// ---- TComandoIntegrador --------------------------------------------------------------------

namespace {
// The folder is later joined to the file name by plain concatenation, so it must end in a
// separator. "C:\Pasta" becomes "C:\Pasta/", which Qt accepts; either kind of final bar is kept,
// and an empty folder stays empty.
QString ComBarraFinal(const QString& v)
{
    QString s = v.trimmed();
    if (!s.isEmpty() && !s.endsWith(u'/') && !s.endsWith(u'\\'))
        s += u'/';
    return s;
}
}  // namespace

TComandoIntegrador::TComandoIntegrador(TZUZuIntegrador* AOwner) : FOwner(AOwner)
{
    FPastaInput = QStringLiteral("C:\\Integrador\\Input\\");
    FPastaOutput = QStringLiteral("C:\\Integrador\\Output\\");
}

void TComandoIntegrador::SetPastaInput(const QString& v)
{
    if (v != FPastaInput)
        FPastaInput = ComBarraFinal(v);
}

void TComandoIntegrador::SetPastaOutput(const QString& v)
{
    if (v != FPastaOutput)
        FPastaOutput = ComBarraFinal(v);
}

// Forgets the last command's outcome only; the folders and the timeout are settings and stay.
void TComandoIntegrador::Clear()
{
    FErro.clear();
    FResposta.clear();
    FErroTimeout = false;
    FIntegradorResposta.Clear();
}

// Agora, when set, replaces the clock. The wait in EnviaComando ends by this time and not by
// counting pauses, so a replacement must advance or an unanswered command would wait forever.
QDateTime TComandoIntegrador::Now() const
{
    return Agora ? Agora() : Clock::Now();
}

void TComandoIntegrador::Sleep(int ms)
{
    if (Dormir)
        Dormir(ms);
    else
        QThread::msleep(ulong(ms));
}

void TComandoIntegrador::Log(const QString& linha)
{
    if (FOwner)
        FOwner->DoLog(linha);
}

// Does not return: callers rely on the throw to stop. The message is logged first, so the failure
// is recorded even if the exception is absorbed further up.
void TComandoIntegrador::Falha(const QString& msg)
{
    Log(QStringLiteral("EComandoIntegradorException: ") + msg);
    throw EComandoIntegradorException(msg);
}

// The command is written under .tmp and then renamed, so the .xml name appears only after the
// writing has ended. The text goes out in code page 1252. Returns the final path, which the caller
// needs for removing it.
QString TComandoIntegrador::CriarArquivo(const QString& NomeArquivoBase, const QString& Comando)
{
    const QString tmp = NomeArquivoBase + QStringLiteral(".tmp");
    Log(QStringLiteral("Criando arquivo: ") + tmp);
    {
        // The inner block closes the file before the rename; Windows would refuse to rename it
        // while open.
        QFile f(tmp);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QStringToCp1252(Comando));
    }
    if (!QFile::exists(tmp))
        Falha(QStringLiteral("Erro ao criar o arquivo: ") + tmp);
    const QString final = NomeArquivoBase + QStringLiteral(".xml");
    Log(QStringLiteral("Renomeando arquivo: ") + tmp + QStringLiteral(" para: ") + final);
    // QFile::rename does not overwrite, so an existing .xml of the same name also ends here. The
    // .tmp is removed so that no remains stay in the input folder.
    if (!QFile::rename(tmp, final)) {
        QFile::remove(tmp);
        Falha(QStringLiteral("Erro ao renomear o arquivo: ") + tmp + QStringLiteral(" para: ") + final);
    }
    return final;
}

// Makes one pass over the output folder and returns the session's reply, or an empty string when
// it is not there yet; the repeated waiting is done by EnviaComando. Files of other sessions are
// left in place.
QString TComandoIntegrador::AguardaArqResposta(int numeroSessao)
{
    Log(Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - AguardaArqResposta, sessao: ") +
        QString::number(numeroSessao));
    const QDir pasta(FPastaOutput);
    const QStringList nomes = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    // The pause comes after the listing, giving files just seen a moment to be finished before
    // they are read.
    Sleep(50);
    const QString sessao = QString::number(numeroSessao);
    for (const QString& nome : nomes) {
        const QString caminho = pasta.filePath(nome);
        QString texto;
        // Up to six reads with 500 ms between them, so a locked or half-written file holds the
        // pass for about 2.5 seconds at most.
        for (int tentativa = 0; tentativa <= 5; ++tentativa) {
            if (tentativa > 0)
                Sleep(500);
            texto.clear();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            texto = DecodeUtf8OrCp1252(f.readAll());
            // All line ends are first brought to LF and only then to CR LF; replacing LF directly
            // would turn an existing CR LF into CR CR LF.
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            FLeitor.Arquivo = texto;
            const bool daSessao = !FLeitor.rExtrai(1, QStringLiteral("Identificador")).isEmpty() &&
                                  FLeitor.rCampo(tcStr, QStringLiteral("Valor")).AsString() == sessao;
            // No retry for a file that does not show this session's number. If it was merely too
            // incomplete to show it, the next pass reads it again.
            if (!daSessao)
                break;
            // The integrator may still be writing it: a reply of the session is whole only
            // with its closing tag.
            if (texto.contains(QStringLiteral("</Integrador>")))
                break;
            // Without this, an incomplete text left after the last attempt would be taken for the
            // reply and its file deleted.
            texto.clear();
        }
        if (texto.isEmpty())
            continue;
        FLeitor.Arquivo = texto;
        if (!FLeitor.rExtrai(1, QStringLiteral("Identificador")).isEmpty() &&
            FLeitor.rCampo(tcStr, QStringLiteral("Valor")).AsString() == sessao) {
            // The reply is consumed: left in the folder, it would be found again by a later
            // command with the same number.
            QFile::remove(caminho);
            return texto.trimmed();
        }
    }
    return QString();
}

// Writes the command, polls until the reply comes or the time ends, removes what was not taken and
// extracts the result. Nome "Abc" in session 123 gives abc-123.xml. A timeout throws; an error
// reported by the integrator is returned or left in FErro for the caller to judge.
QString TComandoIntegrador::EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando, int TimeOutComando)
{
    Clear();
    const QString base = FPastaInput + Nome.toLower() + u'-' + QString::number(numeroSessao);
    QString arquivo = CriarArquivo(base, Comando);

    QDateTime t = Now();
    QDateTime reescrita = t.addSecs(5);
    // In seconds: the argument when positive, otherwise Timeout, but never below 25. With argument
    // 0 and Timeout 10 the wait is 25; with argument 40 it is 40.
    const int espera = std::max(TimeOutComando > 0 ? TimeOutComando : Timeout, 25);
    const QDateTime limite = t.addSecs(espera);

    QString resposta = AguardaArqResposta(numeroSessao);
    while (resposta.isEmpty() && t < limite) {
        Sleep(100);
        resposta = AguardaArqResposta(numeroSessao);
        t = Now();
        // A command file still present after five seconds has not been taken, so it is replaced by
        // one with a new name, such as abc-123-101530.xml. The suffix is added to the unchanged
        // base and does not pile up, and the overall limit does not move. If the file is gone,
        // only the waiting goes on.
        if (resposta.isEmpty() && t > reescrita) {
            reescrita = t.addSecs(5);
            if (QFile::exists(arquivo)) {
                Log(QStringLiteral("Apagando arquivo não processado: ") + arquivo);
                QFile::remove(arquivo);
                arquivo = CriarArquivo(base + u'-' + t.toString(QStringLiteral("HHmmss")), Comando);
            }
        }
    }
    // Done before the timeout is raised, so that a command already given up is not carried out
    // later.
    if (QFile::exists(arquivo)) {
        Log(QStringLiteral("Apagando arquivo: ") + arquivo);
        QFile::remove(arquivo);
    }
    if (resposta.isEmpty()) {
        // Set before the throw, so that whoever catches the exception can tell a timeout from
        // another failure.
        FErroTimeout = true;
        Falha(QStringLiteral("Sem Resposta do Integrador"));
    }

    Log(QStringLiteral("RespostaIntegrador: ") + resposta);
    FResposta = resposta;
    FIntegradorResposta.LerResposta(resposta);
    // With code EE the whole reply goes back unparsed; Enviar sees the same code and raises the
    // failure with its Valor.
    if (FIntegradorResposta.Codigo == QLatin1String("EE"))
        return resposta;

    QString r;
    FLeitor.Arquivo = resposta;
    if (!FLeitor.rExtrai(1, QStringLiteral("retorno")).isEmpty())
        r = FLeitor.rCampo(tcStr, QStringLiteral("retorno")).AsString();
    else if (!FLeitor.rExtrai(1, QStringLiteral("Resposta")).isEmpty())
        r = FLeitor.rCampo(tcStr, QStringLiteral("Resposta")).AsString();
    if (!FLeitor.rExtrai(1, QStringLiteral("Erro")).isEmpty())
        FErro = FLeitor.rCampo(tcStr, QStringLiteral("Erro")).AsString();
    // The whole reply stands in only when neither a result nor an error was found. With an error
    // alone the result stays empty, which makes Enviar fail with FErro.
    if (r.isEmpty() && FErro.isEmpty())
        r = resposta;
    return r;
}

// ---- TZUZuIntegrador -----------------------------------------------------------------------

TZUZuIntegrador::TZUZuIntegrador(QObject* parent) : QObject(parent), FComando(this)
{
    Clear();
}

TZUZuIntegrador::~TZUZuIntegrador() = default;

void TZUZuIntegrador::Clear()
{
    FNumeroSessao = 0;
    FNomeMetodo.clear();
    NomeComponente.clear();
    Parametros.clear();
}

// Pass the bare name: in homologation the H is put in front here, so "Abc" becomes "HAbc". Passing
// a name already prefixed would double it.
void TZUZuIntegrador::SetNomeMetodo(const QString& NomeMetodo, bool Homologacao)
{
    FNomeMetodo = Homologacao ? QStringLiteral("H") + NomeMetodo : NomeMetodo;
    FHomologacao = Homologacao;
}

// Parameters are "name=value" lines. An existing one is replaced in place, keeping its position in
// the command, and an empty value removes it. The equals sign is part of the comparison, so "cod"
// does not match "codigo=1".
void TZUZuIntegrador::SetParametro(const QString& Nome, const QString& Valor)
{
    const QString prefixo = Nome + u'=';
    for (qsizetype i = 0; i < Parametros.size(); ++i) {
        if (Parametros.at(i).startsWith(prefixo)) {
            if (Valor.isEmpty())
                Parametros.removeAt(i);
            else
                Parametros[i] = prefixo + Valor;
            return;
        }
    }
    if (!Valor.isEmpty())
        Parametros << prefixo + Valor;
}

QString TZUZuIntegrador::Parametro(const QString& Nome) const
{
    const QString prefixo = Nome + u'=';
    for (const QString& l : Parametros)
        if (l.startsWith(prefixo))
            return l.mid(prefixo.size());
    return QString();
}

// The draw is below 999999. OnGetNumeroSessao receives it by reference and may put its own number
// there; zero or a negative answer brings the draw back.
int TZUZuIntegrador::GerarNumeroSessao()
{
    const int sorteado = Aleatorio ? Aleatorio() : int(QRandomGenerator::global()->bounded(999999));
    int n = sorteado;
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(n);
    if (n <= 0)
        n = sorteado;
    FNumeroSessao = n;
    return n;
}

// The handler sees the line first; unless it marks it as handled, the line also goes to ArqLOG.
void TZUZuIntegrador::DoLog(const QString& AString)
{
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(AString, tratado);
    if (!tratado)
        GravarLinhaDeLog(ArqLOG, AString);
}

// Failures found here throw EIntegradorException. Those of the file exchange, the timeout
// included, pass through Enviar as EComandoIntegradorException, so callers must expect both types.
void TZUZuIntegrador::Falha(const QString& msg)
{
    DoLog(QStringLiteral("EIntegradorException: ") + msg);
    throw EIntegradorException(msg);
}

QString TZUZuIntegrador::MontarComando(const QStringList& parametros)
{
    // Enviar calls this twice, for the real command and for the logged copy; without the clearing
    // the second text would follow the first.
    FGerador.LayoutArquivoTXT.clear();
    FGerador.ArquivoFormatoXML.clear();
    FGerador.ArquivoFormatoTXT.clear();
    FGerador.ListaDeAlertas.clear();
    // A value goes as given (an activation code, a name): accents or blanks folded would
    // give the device or the validator another value than the one typed.
    FGerador.Opcoes.RetirarAcentos = false;
    FGerador.Opcoes.RetirarEspacos = false;
    FMetodo.AdicionarParametros = true;
    FMetodo.GerarMetodo(FNumeroSessao, NomeComponente, FNomeMetodo);
    for (const QString& linha : parametros) {
        // Cut at the first equals sign, so "a=b=c" gives name a and value b=c. A line without one
        // becomes a name with an empty value.
        const qsizetype igual = linha.indexOf(u'=');
        const QString nome = igual >= 0 ? linha.left(igual) : linha;
        const QString valor = igual >= 0 ? linha.mid(igual + 1) : QString();
        // A value that already carries a CDATA section is passed without text treatment, which
        // would otherwise escape its markers.
        FParametro.GerarParametro(nome, valor, tcStr, !valor.contains(QStringLiteral("<![CDATA[")));
    }
    FMetodo.FinalizarMetodo();
    return FGerador.ArquivoFormatoXML;
}

QString TZUZuIntegrador::Transmitir(const QString& NomeComando, const QString& Comando)
{
    return FComando.EnviaComando(FNumeroSessao, NomeComando, Comando, 0);
}

// Returns the reply whole and also leaves it split in Respostas. Parameters, component and method
// stay as they were for the caller to clear.
QString TZUZuIntegrador::Enviar(bool AdicionarNumeroSessao)
{
    Respostas.clear();
    FComando.Clear();
    if (FNomeMetodo.isEmpty())
        Falha(QStringLiteral("NomeMetodo não definido"));
    FNumeroSessao = GerarNumeroSessao();
    // Goes first in the command and remains in Parametros after the call, so use Clear before
    // preparing the next command.
    if (AdicionarNumeroSessao)
        Parametros.prepend(QStringLiteral("numeroSessao=") + QString::number(FNumeroSessao));
    const QString comando = MontarComando(Parametros);

    // The logged copy: the codes, and the network settings' secrets, masked.
    QStringList mascarados;
    for (const QString& linha : Parametros) {
        const qsizetype igual = linha.indexOf(u'=');
        const QString nome = igual >= 0 ? linha.left(igual) : linha;
        if (nome == QLatin1String("codigoDeAtivacao") || nome == QLatin1String("novoCodigo") ||
            nome == QLatin1String("confNovoCodigo"))
            mascarados << nome + u'=' + MascaraSegredo;
        else if (nome == QLatin1String("dadosConfiguracao"))
            mascarados << MascararConteudoTags(linha, {QStringLiteral("codigo"), QStringLiteral("senha"), QStringLiteral("proxy_senha")});
        else
            mascarados << linha;
    }
    const QString sessao = QString::number(FNumeroSessao);
    DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Dados: ") + MontarComando(mascarados));

    const QString nome = FNomeMetodo + u'-' + Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString resposta = Transmitir(nome, comando);
    DoLog(QStringLiteral("Sessão: ") + sessao + QStringLiteral(", Resposta: ") + resposta);
    if (FComando.IntegradorResposta().Codigo == QLatin1String("EE")) {
        const QString valor = FComando.IntegradorResposta().Valor;
        Falha(valor.isEmpty() ? resposta : valor);
    }
    if (resposta.isEmpty())
        Falha(FComando.Erro().isEmpty() ? QStringLiteral("Sem resposta do Integrador") : FComando.Erro());
    // Drops a backslash followed by a quote at the start of the reply, which would otherwise stick
    // to the first field.
    if (resposta.startsWith(QStringLiteral("\\\"")))
        resposta.remove(0, 2);
    // A reply such as "123|456||ok" gives four items, the third empty: blank fields are kept so
    // that positions do not shift.
    Respostas << resposta.split(u'|');
    return resposta;
}

// Discards the command being prepared. The numeroSessao parameter is the session asked about,
// while the query travels under a number of its own; hence Enviar(false), which avoids a second
// parameter of that name.
QString TZUZuIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao)
{
    DoLog(QStringLiteral("ConsultarNumeroSessaoIntegrador( ") + QString::number(ANumeroSessao) + QStringLiteral(" )"));
    Clear();
    NomeComponente = QStringLiteral("ConsultaNumeroSessao");
    FNomeMetodo = QStringLiteral("numeroSessao");
    SetParametro(QStringLiteral("numeroSessao"), QString::number(ANumeroSessao));
    return Enviar(false);
}
