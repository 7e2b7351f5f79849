/*
 * Turns payment messages into integrator commands, sends them and reads the replies. An exchange
 * runs through Trocar: it stamps a session number into the request, has the request's writer (W)
 * build the text, passes that to the command object and gives the answer to a new reply object,
 * whose SetXML runs the matching reader (R). Writers and readers hold a reference to the message
 * they serve and live for one call. Messages travel as Windows-1252 bytes at their edges and as
 * QString inside.
 */
#include "sat/ZUZuIntegradorPagamento.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/Cp1252.h"

const QString ChaveAcessoValidadorTextoComVirgula = QStringLiteral("7A1D4E90-C2B5-4F38-8E61-0B9D3F5A2C47");

namespace {
constexpr int Maximo = 999999999;

// Works with any writer that offers Opcoes, GerarXml and Gerador. The options have to be set
// before GerarXml, because the text is built during that call.
template <class W>
QByteArray GerarTexto(W& w)
{
    w.Opcoes().IdentarXML = false;
    // The card holder's name, the origin and the other texts go as given.
    w.Opcoes().RetirarAcentos = false;
    w.Opcoes().RetirarEspacos = false;
    w.GerarXml();
    return QStringToCp1252(w.Gerador.ArquivoFormatoXML);
}

QString Campo(TLeitor& l, const char* tag)
{
    return l.rCampo(tcStr, QString::fromLatin1(tag)).AsString();
}

int Inteiro(TLeitor& l, const char* tag)
{
    return int(l.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger());
}

double Numero(TLeitor& l, const char* tag)
{
    return l.rCampo(tcDe2, QString::fromLatin1(tag)).AsFloat();
}

// Has to run before a field is read. Grupo receives the whole document, and the readers here do
// not narrow it to a subgroup before they ask for a field.
void Inicia(TLeitor& l, const QByteArray& xml)
{
    l.Arquivo = Cp1252ToQString(xml);
    l.Grupo = l.Arquivo;
}

// Tells a bare answer from an XML one. The search covers the whole text, not just tag names:
// "12345" or an empty answer gives true, while a plain sentence that holds the word "retorno"
// gives false and is read as XML.
bool SemRetornoNemIntegrador(const QString& t)
{
    return !t.contains(QLatin1String("retorno"), Qt::CaseInsensitive) && !t.contains(QLatin1String("Integrador"), Qt::CaseInsensitive);
}

// The logged copy of a message: the validator's key masked.
QString SemChave(const QString& texto)
{
    // The lazy (.*?) stops at the first </Valor>, so the parameters after the key stay readable in
    // the log, and the dot option lets a value with line breaks match. Nome and Valor must touch
    // each other: GerarTexto switches indentation off and GerarConstructor writes them back to
    // back. A change to either would let the key through to the log.
    static const QRegularExpression re(
        QStringLiteral("(<Nome>chaveAcessoValidador</Nome><Valor>)(.*?)(</Valor>)"), QRegularExpression::DotMatchesEverythingOption);
    QString r = texto;
    // Groups 1 and 3 put the surrounding tags back, so just the value between them changes.
    r.replace(re, QStringLiteral("\\1") + MascaraSegredo + QStringLiteral("\\3"));
    return r;
}
}  // namespace

// ---- requests ------------------------------------------------------------------------------

void TEnviarPagamento::Clear()
{
    // The constructor and TEnviarPagamentoR::LerXml run this as well, so the fields it leaves
    // alone also survive the loading of a message.
    Identificador = 0;
    ChaveAcessoValidador.clear();
    ChaveRequisicao.clear();
    Estabelecimento.clear();
    SerialPOS.clear();
    CNPJ.clear();
    IcmsBase = 0;
    ValorTotalVenda = 0;
}

// Writes the fields as they stand at the time of the call. Identificador has to be set beforehand,
// as Trocar does, because it goes into the envelope.
QByteArray TEnviarPagamento::AsXMLString()
{
    TEnviarPagamentoW w(*this);
    return GerarTexto(w);
}

// When the reader throws over identificador, the fields have already been cleared: the former
// content is lost, not kept.
void TEnviarPagamento::SetAsXMLString(const QByteArray& v)
{
    TEnviarPagamentoR r(*this);
    Inicia(r.Leitor, v);
    r.LerXml();
}

void TStatusPagamento::Clear()
{
    Identificador = 0;
    ChaveAcessoValidador.clear();
    CodigoAutorizacao.clear();
    Bin.clear();
    DonoCartao.clear();
    DataExpiracao.clear();
    InstituicaoFinanceira.clear();
    Parcelas = 0;
    CodigoPagamento.clear();
    ValorPagamento = 0;
    IDFila = 0;
    Tipo.clear();
    UltimosQuatroDigitos = 0;
}

QByteArray TStatusPagamento::AsXMLString()
{
    TStatusPagamentoW w(*this);
    return GerarTexto(w);
}

void TVerificarStatusValidador::Clear()
{
    Identificador = 0;
    ChaveAcessoValidador.clear();
    IDFila = 0;
    CNPJ.clear();
}

QByteArray TVerificarStatusValidador::AsXMLString()
{
    TVerificarStatusValidadorW w(*this);
    return GerarTexto(w);
}

void TRespostaFiscal::Clear()
{
    Identificador = 0;
    ChaveAcessoValidador.clear();
    IDFila = 0;
    // A new text field has to join this list, or its value would carry over from one fiscal answer
    // to the next.
    for (QString* s : {&ChaveAcesso, &Nsu, &NumerodeAprovacao, &Bandeira, &Adquirente, &CNPJ, &ImpressaoFiscal, &NumeroDocumento})
        s->clear();
}

QByteArray TRespostaFiscal::AsXMLString()
{
    TRespostaFiscalW w(*this);
    return GerarTexto(w);
}

// ---- replies -------------------------------------------------------------------------------

void TRespostaPagamento::Clear()
{
    IntegradorResposta.Clear();
    IDPagamento = 0;
    Mensagem.clear();
    StatusPagamento.clear();
    Retorno.clear();
}

void TRespostaPagamento::SetXML(const QByteArray& v)
{
    // Stored before the parsing. The reader calls Clear on this object, and since Clear spares
    // FXML the raw reply stays available through XML() afterwards.
    FXML = v;
    TRespostaPagamentoR r(*this);
    Inicia(r.Leitor, v);
    r.LerXml();
}

void TRespostaStatusPagamento::Clear()
{
    IntegradorResposta.Clear();
    Retorno.clear();
}

void TRespostaStatusPagamento::SetXML(const QByteArray& v)
{
    FXML = v;
    TRespostaStatusPagamentoR r(*this);
    Inicia(r.Leitor, v);
    r.LerXml();
}

void TRespostaVerificarStatusValidador::Clear()
{
    IntegradorResposta.Clear();
    for (QString* s : {&CodigoAutorizacao, &Bin, &DonoCartao, &DataExpiracao, &InstituicaoFinanceira, &CodigoPagamento, &Tipo, &Retorno})
        s->clear();
    Parcelas = 0;
    UltimosQuatroDigitos = 0;
    ValorPagamento = 0;
    IDFila = 0;
}

void TRespostaVerificarStatusValidador::SetXML(const QByteArray& v)
{
    FXML = v;
    TRespostaVerificarStatusValidadorR r(*this);
    Inicia(r.Leitor, v);
    r.LerXml();
}

void TRetornoRespostaFiscal::Clear()
{
    IntegradorResposta.Clear();
    IdRespostaFiscal.clear();
}

void TRetornoRespostaFiscal::SetXML(const QByteArray& v)
{
    FXML = v;
    TRetornoRespostaFiscalR r(*this);
    Inicia(r.Leitor, v);
    r.LerXml();
}

// ---- writers -------------------------------------------------------------------------------

void TConstrutor::GerarConstructor(const QString& Nome, const QString& Valor)
{
    // A name with a leading slash closes the group of that name, so the closings below mirror the
    // openings from the innermost outwards.
    FGerador.wGrupo(QStringLiteral("Construtor"));
    FGerador.wGrupo(QStringLiteral("Parametros"));
    FGerador.wGrupo(QStringLiteral("Parametro"));
    FGerador.wCampo(tcStr, QString(), QStringLiteral("Nome"), 0, Maximo, 1, Nome, QStringLiteral("Nome do Construtor"));
    FGerador.wCampo(tcStr, QString(), QStringLiteral("Valor"), 0, Maximo, 1, Valor, QStringLiteral("Valor do Construtor"));
    FGerador.wGrupo(QStringLiteral("/Parametro"));
    FGerador.wGrupo(QStringLiteral("/Parametros"));
    FGerador.wGrupo(QStringLiteral("/Construtor"));
}

// Opens a message in a fixed order: method header, constructor block with the validator's key,
// then the parameter group. The three texts of Gerador are emptied first, so nothing from an
// earlier run of the same writer gets in front.
void TPagamentoWBase::Inicia(int Identificador, const QString& Metodo, const QString& ChaveAcessoValidador)
{
    Gerador.LayoutArquivoTXT.clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoTXT.clear();
    // Off while the header is written, because the constructor block has to come between the
    // header and the Parametros group, which is therefore opened by hand below.
    FMetodo.AdicionarParametros = false;
    FMetodo.GerarMetodo(Identificador, QStringLiteral("VFP-e"), Metodo);
    TConstrutor(Gerador).GerarConstructor(QStringLiteral("chaveAcessoValidador"), ChaveAcessoValidador);
    // Still open on return: the calls to Parametro that follow write into it until Finaliza.
    Gerador.wGrupo(QStringLiteral("Parametros"));
}

void TPagamentoWBase::Parametro(const QString& Nome, const TValorCampo& Valor, TfisTipoCampo Tipo)
{
    TParametro(Gerador).GerarParametro(Nome, Valor, Tipo, true);
}

bool TPagamentoWBase::Finaliza()
{
    // Switched back on before FinalizarMetodo, which is left to close the group that Inicia
    // opened; there is no closing line for it here.
    FMetodo.AdicionarParametros = true;
    FMetodo.FinalizarMetodo();
    // False means that alerts were collected. The text has been built all the same and GerarTexto
    // returns it either way.
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TEnviarPagamentoW::GerarXml()
{
    const TEnviarPagamento& p = FOwner;
    Inicia(p.Identificador, QStringLiteral("EnviarPagamento"), p.ChaveAcessoValidador);
    Parametro(QStringLiteral("ChaveRequisicao"), p.ChaveRequisicao, tcStr);
    Parametro(QStringLiteral("Estabelecimento"), p.Estabelecimento, tcStr);
    Parametro(QStringLiteral("SerialPos"), p.SerialPOS, tcStr);
    Parametro(QStringLiteral("Cnpj"), p.CNPJ, tcStr);
    Parametro(QStringLiteral("IcmsBase"), p.IcmsBase, tcDe2);
    // The comparison is exact, so the same key in lower case takes the other branch. Here the
    // total is already formatted text and goes as tcStr; with tcDe2 the generator would format a
    // number itself.
    if (p.ChaveAcessoValidador == ChaveAcessoValidadorTextoComVirgula)
        Parametro(QStringLiteral("ValorTotalVenda"),
                  // The amount in cents, in its shortest form: a total added up from doubles
                  // (0,1 + 0,2) goes as 0,3, not with the binary tail of its sum.
                  Money::fromDouble(p.ValorTotalVenda).roundedHalfEven(2).toPlainString().replace(u'.', u','), tcStr);
    else
        Parametro(QStringLiteral("ValorTotalVenda"), p.ValorTotalVenda, tcDe2);
    // The values from here to OrigemPagamento are not touched by Clear, so a request that is
    // cleared and filled again sends them as they were last set.
    Parametro(QStringLiteral("HabilitarMultiplosPagamentos"), p.HabilitarMultiplosPagamentos, tcBoolStr);
    Parametro(QStringLiteral("HabilitarControleAntiFraude"), p.HabilitarControleAntiFraude, tcBoolStr);
    Parametro(QStringLiteral("CodigoMoeda"), p.CodigoMoeda, tcStr);
    Parametro(QStringLiteral("EmitirCupomNFCE"), p.EmitirCupomNFCE, tcBoolStr);
    Parametro(QStringLiteral("OrigemPagamento"), p.OrigemPagamento, tcStr);
    return Finaliza();
}

bool TStatusPagamentoW::GerarXml()
{
    const TStatusPagamento& p = FOwner;
    // The method name written here is the same text that EnviarStatusPagamento passes to Trocar as
    // the operation; the other messages follow the same pairing. Change both together.
    Inicia(p.Identificador, QStringLiteral("EnviarStatusPagamento"), p.ChaveAcessoValidador);
    Parametro(QStringLiteral("CodigoAutorizacao"), p.CodigoAutorizacao, tcStr);
    Parametro(QStringLiteral("Bin"), p.Bin, tcStr);
    Parametro(QStringLiteral("DonoCartao"), p.DonoCartao, tcStr);
    Parametro(QStringLiteral("DataExpiracao"), p.DataExpiracao, tcStr);
    Parametro(QStringLiteral("InstituicaoFinanceira"), p.InstituicaoFinanceira, tcStr);
    Parametro(QStringLiteral("Parcelas"), p.Parcelas, tcInt);
    Parametro(QStringLiteral("CodigoPagamento"), p.CodigoPagamento, tcStr);
    Parametro(QStringLiteral("ValorPagamento"), p.ValorPagamento, tcDe2);
    Parametro(QStringLiteral("idFila"), p.IDFila, tcInt);
    Parametro(QStringLiteral("Tipo"), p.Tipo, tcStr);
    Parametro(QStringLiteral("UltimosQuatroDigitos"), p.UltimosQuatroDigitos, tcInt);
    return Finaliza();
}

bool TVerificarStatusValidadorW::GerarXml()
{
    const TVerificarStatusValidador& p = FOwner;
    Inicia(p.Identificador, QStringLiteral("VerificarStatusValidador"), p.ChaveAcessoValidador);
    Parametro(QStringLiteral("idFila"), p.IDFila, tcInt);
    // The spelling of this parameter's name belongs to the message: "cnpj" here, "Cnpj" in
    // EnviarPagamento and "CNPJ" in RespostaFiscal.
    Parametro(QStringLiteral("cnpj"), p.CNPJ, tcStr);
    return Finaliza();
}

bool TRespostaFiscalW::GerarXml()
{
    const TRespostaFiscal& p = FOwner;
    Inicia(p.Identificador, QStringLiteral("RespostaFiscal"), p.ChaveAcessoValidador);
    Parametro(QStringLiteral("idFila"), p.IDFila, tcInt);
    Parametro(QStringLiteral("ChaveAcesso"), p.ChaveAcesso, tcStr);
    Parametro(QStringLiteral("Nsu"), p.Nsu, tcStr);
    Parametro(QStringLiteral("NumerodeAprovacao"), p.NumerodeAprovacao, tcStr);
    Parametro(QStringLiteral("Bandeira"), p.Bandeira, tcStr);
    Parametro(QStringLiteral("Adquirente"), p.Adquirente, tcStr);
    Parametro(QStringLiteral("CNPJ"), p.CNPJ, tcStr);
    Parametro(QStringLiteral("ImpressaoFiscal"), p.ImpressaoFiscal, tcStr);
    Parametro(QStringLiteral("NumeroDocumento"), p.NumeroDocumento, tcStr);
    return Finaliza();
}

// ---- readers -------------------------------------------------------------------------------

void TEnviarPagamentoR::LerXml()
{
    TEnviarPagamento& p = FOwner;
    p.Clear();
    const QString id = Campo(Leitor, "identificador");
    bool ok = false;
    // The flag keeps a real 0 apart from a missing number: " 12 " gives 12, while an empty text or
    // "12a" throws, with the text quoted as it was read.
    const int n = id.trimmed().toInt(&ok);
    if (!ok)
        throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido").arg(id));
    p.Identificador = n;
    p.ChaveAcessoValidador = Campo(Leitor, "chaveAcessoValidador");
    p.ChaveRequisicao = Campo(Leitor, "chaveRequisicao");
    p.Estabelecimento = Campo(Leitor, "Estabelecimento");
    p.CNPJ = Campo(Leitor, "CNPJ");
    p.SerialPOS = Campo(Leitor, "SerialPOS");
    p.IcmsBase = Numero(Leitor, "IcmsBase");
    p.ValorTotalVenda = Numero(Leitor, "ValorTotalVenda");
}

void TRespostaPagamentoR::LerXml()
{
    TRespostaPagamento& r = FOwner;
    r.Clear();
    r.IDPagamento = Inteiro(Leitor, "IDPagamento");
    r.Mensagem = Campo(Leitor, "Mensagem");
    r.StatusPagamento = Campo(Leitor, "StatusPagamento");
    r.Retorno = Campo(Leitor, "retorno");
    r.IntegradorResposta.LerResposta(Leitor.Arquivo);
}

bool TRespostaStatusPagamentoR::LerXml()
{
    TRespostaStatusPagamento& r = FOwner;
    r.Clear();
    // A bare answer goes whole and untrimmed into Retorno, and IntegradorResposta stays as Clear
    // left it. Both paths return true, and SetXML does not look at the result.
    if (SemRetornoNemIntegrador(Leitor.Arquivo)) {
        r.Retorno = Leitor.Arquivo;
        return true;
    }
    r.Retorno = Campo(Leitor, "retorno");
    r.IntegradorResposta.LerResposta(Leitor.Arquivo);
    return true;
}

void TRespostaVerificarStatusValidadorR::LerXml()
{
    TRespostaVerificarStatusValidador& r = FOwner;
    r.Clear();
    r.CodigoAutorizacao = Campo(Leitor, "CodigoAutorizacao");
    r.Bin = Campo(Leitor, "Bin");
    r.DonoCartao = Campo(Leitor, "DonoCartao");
    r.DataExpiracao = Campo(Leitor, "DataExpiracao");
    r.InstituicaoFinanceira = Campo(Leitor, "InstituicaoFinanceira");
    r.Parcelas = Inteiro(Leitor, "Parcelas");
    r.UltimosQuatroDigitos = Inteiro(Leitor, "UltimosQuatroDigitos");
    r.CodigoPagamento = Campo(Leitor, "CodigoPagamento");
    r.ValorPagamento = Numero(Leitor, "ValorPagamento");
    r.IDFila = Inteiro(Leitor, "idFila");
    r.Tipo = Campo(Leitor, "Tipo");
    r.Retorno = Campo(Leitor, "retorno");
    r.IntegradorResposta.LerResposta(Leitor.Arquivo);
}

void TRetornoRespostaFiscalR::LerXml()
{
    TRetornoRespostaFiscal& r = FOwner;
    r.Clear();
    // Same split as for the payment status: a bare text such as "987" is itself the id. In an XML
    // answer the id is the content of the retorno element.
    if (SemRetornoNemIntegrador(Leitor.Arquivo)) {
        r.IdRespostaFiscal = Leitor.Arquivo;
        return;
    }
    r.IdRespostaFiscal = Campo(Leitor, "retorno");
    r.IntegradorResposta.LerResposta(Leitor.Arquivo);
}

// ---- the four exchanges --------------------------------------------------------------------

namespace {
// One round trip for any pair of request and reply types that have Identificador, AsXMLString and
// SetXML. The caller owns the returned object and has to delete it; until release() the unique_ptr
// frees it if sending or reading throws.
template <class Resposta, class Pedido>
Resposta* Trocar(TZUZuIntegrador& i, Pedido& pedido, const QString& operacao)
{
    auto resposta = std::make_unique<Resposta>();
    const int sessao = i.GerarNumeroSessao();
    // Changes the caller's request. It has to come before AsXMLString, so that the envelope
    // carries the same number that EnviaComando receives.
    pedido.Identificador = sessao;
    // Going through the Windows-1252 bytes and back makes the logged and sent text match what that
    // code page can hold.
    const QString texto = Cp1252ToQString(pedido.AsXMLString());
    // Logged before sending, so the request is on record even when the exchange fails. Masking
    // works on a copy; the text sent below keeps the key.
    i.DoLog(operacao + QStringLiteral("( ") + SemChave(texto) + QStringLiteral(" )"));
    i.ComandoIntegrador().EnviaComando(sessao, operacao, texto, 0);
    // Resposta() is read after EnviaComando has returned, and is turned into bytes because SetXML
    // decodes Windows-1252.
    resposta->SetXML(QStringToCp1252(i.ComandoIntegrador().Resposta()));
    return resposta.release();
}
}  // namespace

TRespostaPagamento* TZUZuIntegrador::EnviarPagamento(TEnviarPagamento& Pagamento)
{
    return Trocar<TRespostaPagamento>(*this, Pagamento, QStringLiteral("EnviarPagamento"));
}

TRespostaStatusPagamento* TZUZuIntegrador::EnviarStatusPagamento(TStatusPagamento& StatusPagamento)
{
    return Trocar<TRespostaStatusPagamento>(*this, StatusPagamento, QStringLiteral("EnviarStatusPagamento"));
}

TRespostaVerificarStatusValidador* TZUZuIntegrador::VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador)
{
    return Trocar<TRespostaVerificarStatusValidador>(*this, AVerificarStatusValidador, QStringLiteral("VerificarStatusValidador"));
}

// Mind the names: TRespostaFiscal is the request here, and the reply is TRetornoRespostaFiscal.
TRetornoRespostaFiscal* TZUZuIntegrador::RespostaFiscal(TRespostaFiscal& ARespostaFiscal)
{
    return Trocar<TRetornoRespostaFiscal>(*this, ARespostaFiscal, QStringLiteral("RespostaFiscal"));
}
