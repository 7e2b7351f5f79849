#include "nfe/transmission/ZUZuNFeWebServices.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <zlib.h>

#include "nfe/model/pcnAuxiliar.h"
#include "platform/Clock.h"

namespace ZUZuNFeWebServices_cpp {

const QString QuebraCRLF = QStringLiteral("\r\n");

struct Entidade {
    const char* nome;
    const char16_t* texto;
};

// The order matters only where one name starts another; the scan takes the first that fits.
const Entidade Entidades[] = {
    {"&amp;", u"&"},      {"&lt;", u"<"},       {"&gt;", u">"},       {"&quot;", u"\""},    {"&#39;", u"'"},
    {"&aacute;", u"á"},   {"&Aacute;", u"Á"},   {"&acirc;", u"â"},    {"&Acirc;", u"Â"},    {"&atilde;", u"ã"},
    {"&Atilde;", u"Ã"},   {"&agrave;", u"à"},   {"&Agrave;", u"À"},   {"&eacute;", u"é"},   {"&Eacute;", u"É"},
    {"&ecirc;", u"ê"},    {"&Ecirc;", u"Ê"},    {"&iacute;", u"í"},   {"&Iacute;", u"Í"},   {"&oacute;", u"ó"},
    {"&Oacute;", u"Ó"},   {"&otilde;", u"õ"},   {"&Otilde;", u"Õ"},   {"&ocirc;", u"ô"},    {"&Ocirc;", u"Ô"},
    {"&uacute;", u"ú"},   {"&Uacute;", u"Ú"},   {"&uuml;", u"ü"},     {"&Uuml;", u"Ü"},     {"&ccedil;", u"ç"},
    {"&Ccedil;", u"Ç"},   {"&apos;", u"'"},
};

QByteArray Gzip(const QByteArray& dados)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZUZuDFeException(QStringLiteral("Erro ao compactar o lote."));
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    const qsizetype tamanho = qsizetype(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EZUZuDFeException(QStringLiteral("Erro ao compactar o lote."));
    saida.truncate(tamanho);
    return saida;
}

// The version of a note's layout number.
TfisVersaoDF VersaoDoDocumento(double v)
{
    if (v < 3)
        return ve200;
    if (v < 3.1)
        return ve300;
    if (v < 4)
        return ve310;
    return ve400;
}

QString Versao2(double v) { return QString::number(v, 'f', 2); }

const QRegularExpression LoteValido(QStringLiteral("^[0-9]{1,15}$"));

} // namespace ZUZuNFeWebServices_cpp
using namespace ZUZuNFeWebServices_cpp;

QString DecodificarRetornoWS(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('&')) {
            bool trocou = false;
            for (const Entidade& e : Entidades) {
                const QLatin1String nome(e.nome);
                if (QStringView(texto).mid(i, nome.size()) == nome) {
                    r += QString::fromUtf16(e.texto);
                    i += nome.size();
                    trocou = true;
                    break;
                }
            }
            if (trocou)
                continue;
        }
        r += c;
        ++i;
    }
    return r;
}

QString ExtrairElementoRetorno(const QString& xml, const QStringList& nomes)
{
    for (const QString& nome : nomes) {
        const QString n = QRegularExpression::escape(nome);
        const QRegularExpression abre(QStringLiteral("<(?:ns2:)?") + n + QStringLiteral("(?:\\s[^>]*)?>"),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression fecha(QStringLiteral("</(?:ns2:)?") + n + QStringLiteral("\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption);
        qsizetype de = 0;
        for (;;) {
            const QRegularExpressionMatch a = abre.match(xml, de);
            if (!a.hasMatch())
                break;
            // A self-closed element has no content.
            if (a.captured().endsWith(QStringLiteral("/>"))) {
                de = a.capturedEnd();
                continue;
            }
            const QRegularExpressionMatch f = fecha.match(xml, a.capturedEnd());
            if (!f.hasMatch())
                break;
            const QString conteudo = xml.mid(a.capturedEnd(), f.capturedStart() - a.capturedEnd()).trimmed();
            if (!conteudo.isEmpty())
                return conteudo;
            break;
        }
    }
    return QString();
}

// ==== TNFeWebService

TNFeWebService::TNFeWebService(REVAzAZa& AOwner)
    : TDFeWebService(AOwner), FPOwnerNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes())
{
    FPLayout = LayNfeStatusServico;
    TNFeWebService::Clear();
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = stIdle;
    FPOwnerNFe.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    FOldSSLType = FPOwnerNFe.SSL().SSLType;
    FOldHeaderElement = HeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF > ve310)
        HeaderElement.clear();
    FPOwnerNFe.SetStatus(FPStatus);
}

void TNFeWebService::DefinirURL()
{
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = 0;
    FPOwnerNFe.LerServicoDeParams(FPLayout, versao, URL, Servico, SoapAction);
    VersaoServico = Versao2(versao);
}

void TNFeWebService::MontarDadosIntegrador()
{
    TDFeWebService::MontarDadosIntegrador();
    if (TZUZuIntegrador* i = FPOwnerNFe.Integrador())
        i->NomeComponente = ModeloDFToPrefixo(FPConfiguracoesNFe.Geral().ModeloDF()).toUpper();
}

void TNFeWebService::TransmitirMsg()
{
    TZUZuIntegrador* integrador = FPOwnerNFe.Integrador();
    if (!integrador || FPConfiguracoesNFe.Geral().ModeloDF() != moNFe) {
        TDFeWebService::TransmitirMsg();
        return;
    }
    // A model-55 note goes to the authoriser directly; the integrator is attached again
    // whatever happens in the send.
    struct Religa {
        REVAzAZa& dono;
        TZUZuIntegrador* i;
        ~Religa() { dono.SetIntegrador(i); }
    } religa{FPOwnerNFe, integrador};
    FPOwnerNFe.SetIntegrador(nullptr);
    TDFeWebService::TransmitirMsg();
}

void TNFeWebService::ConcluirServico()
{
    FPOwnerNFe.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
    FPOwnerNFe.SetStatus(stIdle);
}

QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (VersaoServico.isEmpty())
        VersaoServico = FPOwnerNFe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::NomearServico(TfisVersaoDF versao, const QString& nomeAntigo, const QString& nome4,
                                   const QString& operacao4)
{
    if (versao < ve400) {
        Servico = ObterEnderecoWsdl() + nomeAntigo;
        SoapAction = Servico;
        return;
    }
    if (Servico.isEmpty())
        Servico = ObterEnderecoWsdl() + nome4;
    if (SoapAction.isEmpty())
        SoapAction = Servico + QLatin1Char('/') + operacao4;
}

QString TNFeWebService::ExtrairRetorno(const QStringList& nomes)
{
    RetWS = ExtrairElementoRetorno(RetornoWS, nomes);
    ChecarRetornoVazio();
    return DecodificarRetornoWS(RetWS);
}

void TNFeWebService::MetodoIntegrador(const QString& metodo)
{
    if (TZUZuIntegrador* i = FPOwnerNFe.Integrador())
        i->SetNomeMetodo(metodo, FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

QString TNFeWebService::DataLog(TDateTime d)
{
    if (d.value() == 0)
        return QString();
    return d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TNFeWebService::UFLog(int cUF) { return CodigoParaUF(cUF); }

// ==== TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(REVAzAZa& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    dhRecbto = TDateTime();
    TMed = 0;
    dhRetorno = TDateTime();
    tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == moNFe && c.Geral().VersaoDF == ve310 &&
        c.Geral().FormaEmissao == teNormal) {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeStatusServico");
        SoapAction = Servico + QStringLiteral("/NfeStatusServicoNF");
        return;
    }
    NomearServico(c.Geral().VersaoDF, QStringLiteral("NfeStatusServico2"), QStringLiteral("NFeStatusServico4"),
                  QStringLiteral("nfeStatusServicoNF"));
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ m;
    m.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    m.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    m.Versao = VersaoServico;
    AplicarOpcoes(m.Gerador.Opcoes);
    m.GerarXML();
    DadosMsg = m.Gerador.ArquivoFormatoXML;
}

void TNFeStatusServico::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeStatusServico2Soap12"));
}

bool TNFeStatusServico::TratarResposta()
{
    const QString texto = ExtrairRetorno({QStringLiteral("nfeStatusServicoNF2Result"),
                                          QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetConsStatServ r;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;

    dhRecbto = r.dhRecbto;
    const QString dominio = FPConfiguracoesNFe.WebServices().DominioSVRS.trimmed();
    if (!dominio.isEmpty() && URL.contains(dominio, Qt::CaseInsensitive) && r.dhRecbto.value() != 0) {
        const qint64 minutos = qAbs(Clock::Now().secsTo(r.dhRecbto.toQDateTime())) / 60;
        if (minutos > 50 && !HorarioDeVeraoUF(CodigoParaUF(cUF), r.dhRecbto))
            dhRecbto = TDateTime(r.dhRecbto.value() - 1.0 / 24.0);
    }

    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    Msg = xMotivo + QuebraCRLF + xObs;
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoesNFe.WebServices().AguardarConsultaRet = unsigned(qMax(0, TMed)) * 1000u;
    return cStat == 107;
}

QString TNFeStatusServico::MontarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, TipoAmbienteToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, UFLog(cUF), DataLog(dhRecbto),
             QString::number(TMed), DataLog(dhRetorno), xObs);
}

QString TNFeStatusServico::MontarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// ==== TNFeServicoLote

TNFeServicoLote::TNFeServicoLote(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
}

void TNFeServicoLote::PrepararServico()
{
    TNFeWebService::PrepararServico();
    HeaderElement = FVersaoDF < ve400 ? FOldHeaderElement : QString();
}

void TNFeServicoLote::DefinirURL()
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (FNotasFiscais.Count() == 0) {
        FVersaoDF = c.Geral().VersaoDF;
        FModelo = c.Geral().ModeloDF();
        FcUFLote = c.WebServices().UFCodigo();
    } else {
        const TNFe& n = FNotasFiscais.Items(0).NFe;
        FVersaoDF = VersaoDoDocumento(n.infNFe.Versao());
        FModelo = n.Ide.modelo == 65 ? moNFCe : moNFe;
        FcUFLote = n.Ide.cUF;
        if (n.Ide.tpAmb != c.WebServices().Ambiente)
            throw ZEDArEZoRadavuvir(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                   "(Configuracoes.WebServices.Ambiente)"));
    }
    FTpAmb = c.WebServices().Ambiente;
    FPLayout = REVAzAZa::EhAutorizacao(FVersaoDF, FModelo, FcUFLote) ? LayoutAutorizacao() : LayoutRecepcao();

    QString uf;
    switch (c.Geral().FormaEmissao) {
    case teSVCAN: uf = QStringLiteral("SVC-AN"); break;
    case teSVCRS: uf = QStringLiteral("SVC-RS"); break;
    default: uf = CodigoParaUF(FcUFLote); break;
    }
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = VersaoDFToDbl(FVersaoDF);
    FPOwnerNFe.TZUZuDFe::LerServicoDeParams(ModeloDFToPrefixo(FModelo), uf, FTpAmb, LayOutToServico(FPLayout), versao,
                                            URL, Servico, SoapAction);
    VersaoServico = Versao2(versao);
}

void TNFeServicoLote::NomearServicoRetorno()
{
    if (FPLayout == LayNfeRetAutorizacao)
        NomearServico(FVersaoDF, QStringLiteral("NfeRetAutorizacao"), QStringLiteral("NFeRetAutorizacao4"),
                      QStringLiteral("nfeRetAutorizacaoLote"));
    else {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeRetRecepcao2");
        SoapAction = Servico;
    }
}

void TNFeServicoLote::MensagemConsultaRecibo(const QString& recibo)
{
    TConsReciNFe m;
    m.tpAmb = FTpAmb;
    m.nRec = recibo;
    m.Versao = VersaoServico;
    AplicarOpcoes(m.Gerador.Opcoes);
    m.GerarXML();
    DadosMsg = m.Gerador.ArquivoFormatoXML;
}

void TNFeServicoLote::AplicarProtocolo(NotaFiscal& nota, const TProtNFeCollectionItem& p)
{
    const TConfiguracoesNFe& c = FPConfiguracoesNFe;
    if (c.Geral().ValidarDigest && !p.digVal.isEmpty() && nota.NFe.signature.DigestValue != p.digVal)
        throw ZEDArEZoRadavuvir(QStringLiteral("DigestValue do documento ") + nota.NumID() + QStringLiteral(" não confere."));

    TProcNFe& proc = nota.NFe.procNFe;
    proc.tpAmb = p.tpAmb;
    proc.verAplic = p.verAplic;
    proc.chNFe = p.chNFe;
    proc.dhRecbto = p.dhRecbto;
    proc.nProt = p.nProt;
    proc.digVal = p.digVal;
    proc.cStat = p.cStat;
    proc.xMotivo = p.xMotivo;

    if (REVAzAZa::CstatProcessado(p.cStat)) {
        QString assinado = nota.XMLAssinado();
        const qsizetype d = assinado.indexOf(QStringLiteral("<?"));
        if (d >= 0) {
            const qsizetype f = assinado.indexOf(QStringLiteral("?>"), d);
            if (f >= 0)
                assinado.remove(d, f + 2 - d);
        }
        TProcNFe autorizada;
        autorizada.XML_NFe = assinado.trimmed();
        autorizada.XML_prot = p.XMLprotNFe;
        autorizada.Versao = VersaoServico;
        AplicarOpcoes(autorizada.Gerador.Opcoes);
        autorizada.GerarXML();
        nota.SetXMLOriginal(autorizada.Gerador.ArquivoFormatoXML);
    }

    if (c.Arquivos().Salvar && (!c.Arquivos().SalvarApenasNFeProcessadas || nota.Processada())) {
        QString gravado;
        if (!nota.NomeArq().isEmpty() && QFile::exists(nota.NomeArq())) {
            FPOwnerNFe.Gravar(nota.NomeArq(), nota.XMLOriginal());
            gravado = nota.NomeArq();
        }
        if (nota.CalcularNomeArquivoCompleto() != gravado)
            nota.GravarXML();
    }
}

NotaFiscal* TNFeServicoLote::NotaDaChave(const QString& chave)
{
    const QString digitos = ApenasDigitos(chave);
    for (int i = 0; i < FNotasFiscais.Count(); ++i)
        if (FNotasFiscais.Items(i).NumID() == digitos)
            return &FNotasFiscais.Items(i);
    return nullptr;
}

// ==== TNFeRecepcao

TNFeRecepcao::TNFeRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    TNFeRecepcao::Clear();
}

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeRecepcao;
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FRecibo.clear();
    FcStat = 0;
    FcUF = 0;
    FTMed = 0;
    FdhRecbto = TDateTime();
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>();
    FNFeRetorno = std::make_unique<TretEnvNFe>();
}

void TNFeRecepcao::DefinirServicoEAction()
{
    if (FPLayout == LayNfeAutorizacao)
        NomearServico(FVersaoDF, QStringLiteral("NfeAutorizacao"), QStringLiteral("NFeAutorizacao4"),
                      QStringLiteral("nfeAutorizacaoLote"));
    else {
        Servico = ObterEnderecoWsdl() + QStringLiteral("NfeRecepcao2");
        SoapAction = Servico;
    }
    if (Zipado) {
        SoapAction += FVersaoDF < ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
        BodyElement = QStringLiteral("nfeDadosMsgZip");
    } else
        BodyElement = QStringLiteral("nfeDadosMsg");
}

void TNFeRecepcao::DefinirDadosMsg()
{
    // The number goes into the message and into file names: digits only.
    if (!LoteValido.match(FLote).hasMatch())
        GerarException(QStringLiteral("Número do lote inválido: ") + FLote);

    QString flag;
    if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
        flag = QStringLiteral("<indSinc>") + (Sincrono ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</indSinc>");

    QString notas;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        const QString xml = FNotasFiscais.Items(i).XMLAssinado();
        const qsizetype a = xml.indexOf(QStringLiteral("<NFe"));
        const qsizetype f = a < 0 ? -1 : xml.indexOf(QStringLiteral("</NFe>"), a);
        if (a >= 0 && f > a)
            notas += xml.mid(a, f + 6 - a);
    }
    DadosMsg = QStringLiteral("<enviNFe xmlns=\"") + FPOwnerNFe.GetNameSpaceURI() + QStringLiteral("\" versao=\"") +
               VersaoServico + QStringLiteral("\"><idLote>") + FLote + QStringLiteral("</idLote>") + flag + notas +
               QStringLiteral("</enviNFe>");
    if (Zipado)
        DadosMsg = QString::fromLatin1(Gzip(DadosMsg.toUtf8()).toBase64());
    if (DadosMsg.size() > 512000)
        GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                       QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    FRecibo.clear();
}

void TNFeRecepcao::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    TZUZuIntegrador* i = FPOwnerNFe.Integrador();
    if (!i)
        return;
    if (FNotasFiscais.Count() > 0) {
        const TNFe& n = FNotasFiscais.Items(0).NFe;
        auto define = [i](const QString& nome, const QString& valor) {
            const QString prefixo = nome + QLatin1Char('=');
            for (int k = int(i->Parametros.size()) - 1; k >= 0; --k)
                if (i->Parametros[k].startsWith(prefixo))
                    i->Parametros.removeAt(k);
            i->Parametros << prefixo + valor;
        };
        define(QStringLiteral("NumeroNFCe"), ApenasDigitos(n.infNFe.ID));
        define(QStringLiteral("DataHoraNFCeGerado"), n.Ide.dEmi.toQDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
        define(QStringLiteral("ValorNFCe"), n.Total.ICMSTot.vNF.toSqlText(2));
    }
    MetodoIntegrador(QStringLiteral("NfeAutorizacaoLote12"));
}

bool TNFeRecepcao::LeituraSincrona() const
{
    return Sincrono && !(FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    const QStringList nomes = {QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                               QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                               QStringLiteral("nfeRecepcaoLote2Result")};
    if (!LeituraSincrona()) {
        const QString texto = ExtrairRetorno(nomes);
        TretEnvNFe& r = *FNFeRetorno;
        r.Leitor.Arquivo = texto;
        r.LerXml();
        Fversao = r.versao;
        FTpAmb = r.tpAmb;
        FverAplic = r.verAplic;
        FcStat = r.cStat;
        FxMotivo = r.xMotivo;
        FdhRecbto = r.infRec.dhRecbto;
        FTMed = r.infRec.tMed;
        FcUF = r.cUF;
        Msg = FxMotivo;
        FRecibo = r.infRec.nRec;
        return FcStat == 103;
    }

    RetWS = ExtrairElementoRetorno(RetornoWS, nomes);
    ChecarRetornoVazio();
    QString texto = RetWS;
    if (texto.contains(QStringLiteral("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retEnviNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    else if (texto.contains(QStringLiteral("retConsReciNFe"), Qt::CaseInsensitive))
        texto.replace(QStringLiteral("retConsReciNFe"), QStringLiteral("retConsSitNFe"), Qt::CaseInsensitive);
    TRetConsSitNFe& r = *FNFeRetornoSincrono;
    r.Leitor.Arquivo = DecodificarRetornoWS(texto);
    r.LerXml();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcUF = r.cUF;
    FRecibo = r.nRec;
    FcStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    FxMotivo = !r.protNFe.xMotivo.isEmpty() ? r.protNFe.xMotivo : r.xMotivo;
    Msg = FxMotivo;
    FdhRecbto = r.dhRecbto;
    const bool resolvido = r.cStat == 104 && REVAzAZa::CstatProcessado(r.protNFe.cStat);
    if (resolvido) {
        TProtNFeCollectionItem p;
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.protNFe.chNFe;
        p.dhRecbto = r.protNFe.dhRecbto;
        p.nProt = r.protNFe.nProt;
        p.digVal = r.protNFe.digVal;
        p.cStat = r.protNFe.cStat;
        p.xMotivo = r.protNFe.xMotivo;
        p.XMLprotNFe = r.XMLprotNFe;
        if (NotaFiscal* nota = NotaDaChave(p.chNFe))
            AplicarProtocolo(*nota, p);
    }
    return resolvido;
}

QString TNFeRecepcao::MontarPrefixoArquivo()
{
    if (!Sincrono)
        return Lote();
    if (!Recibo().isEmpty()) {
        ArqResp = QStringLiteral("pro-rec");
        return ApenasDigitos(Recibo());
    }
    ArqResp = QStringLiteral("pro-lot");
    return Lote();
}

QString TNFeRecepcao::MontarMsgLog()
{
    if (LeituraSincrona()) {
        const TRetConsSitNFe& r = *FNFeRetornoSincrono;
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                              "Status Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.protNFe.cStat), r.protNFe.xMotivo,
                 UFLog(r.cUF), r.dhRecbto.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), r.chNfe);
    }
    const TretEnvNFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo, UFLog(r.cUF),
             r.infRec.nRec, DataLog(r.infRec.dhRecbto), QString::number(r.infRec.tMed));
}

QString TNFeRecepcao::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TNFeRetRecepcao

TNFeRetRecepcao::TNFeRetRecepcao(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    Aguardar = [](unsigned ms) { QThread::msleep(ms); };
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetRecepcao;
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FxMsg.clear();
    FcStat = 0;
    FcUF = 0;
    FcMsg = 0;
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    // The notes of the previous reply's protocols lose them.
    if (FNFeRetorno) {
        const TProtNFeCollection& protocolos = FNFeRetorno->ProtNFe;
        for (int i = 0; i < protocolos.Count(); ++i) {
            const QString chave = ApenasDigitos(protocolos.Items(i).chNFe);
            for (int k = 0; k < FNotasFiscais.Count(); ++k) {
                NotaFiscal& n = FNotasFiscais.Items(k);
                if (n.NumID() != chave)
                    continue;
                TProcNFe& p = n.NFe.procNFe;
                p.verAplic.clear();
                p.chNFe.clear();
                p.dhRecbto = TDateTime();
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
            }
        }
    }
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

bool TNFeRetRecepcao::Executar()
{
    FPOwnerNFe.SetStatus(stNFeRetRecepcao);
    struct Ocioso {
        REVAzAZa& dono;
        ~Ocioso() { dono.SetStatus(stIdle); }
    } ocioso{FPOwnerNFe};

    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    auto aguardar = [this](unsigned ms) {
        if (Aguardar)
            Aguardar(ms);
        else
            QThread::msleep(ms);
    };
    aguardar(ws.AguardarConsultaRet);
    const unsigned intervalo = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    int tentativa = 0;
    bool emProcesso = TDFeWebService::Executar();
    while (emProcesso && tentativa < ws.Tentativas()) {
        ++tentativa;
        aguardar(intervalo);
        emProcesso = TDFeWebService::Executar();
    }
    return FcStat == 104 ? TratarRespostaFinal() : false;
}

void TNFeRetRecepcao::ConcluirServico()
{
    FPOwnerNFe.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
}

void TNFeRetRecepcao::DefinirServicoEAction() { NomearServicoRetorno(); }

void TNFeRetRecepcao::DefinirDadosMsg() { MensagemConsultaRecibo(Recibo()); }

void TNFeRetRecepcao::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
}

bool TNFeRetRecepcao::TratarResposta()
{
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                        QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    TRetConsReciNFe& r = *FNFeRetorno;
    r.Leitor.Arquivo = texto;
    r.LerXML();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FcUF = r.cUF;
    FxMotivo = r.xMotivo;
    FcMsg = r.cMsg;
    FxMsg = r.xMsg;
    Msg = FxMotivo;
    return FcStat == 105;
}

bool TNFeRetRecepcao::TratarRespostaFinal()
{
    const TProtNFeCollection& protocolos = FNFeRetorno->ProtNFe;
    if (protocolos.Count() > 0) {
        Msg = protocolos.Items(0).xMotivo;
        FxMotivo = Msg;
    }
    for (int i = 0; i < protocolos.Count(); ++i)
        if (NotaFiscal* nota = NotaDaChave(protocolos.Items(i).chNFe))
            AplicarProtocolo(*nota, protocolos.Items(i));

    bool algumaConfirmada = false, todasConfirmadas = true;
    for (int k = 0; k < FNotasFiscais.Count(); ++k) {
        const bool c = FNotasFiscais.Items(k).Confirmada();
        algumaConfirmada = algumaConfirmada || c;
        todasConfirmadas = todasConfirmadas && c;
    }
    if (!todasConfirmadas) {
        Msg = QStringLiteral("Nota(s) não confirmadas:") + QuebraCRLF;
        for (int k = 0; k < FNotasFiscais.Count(); ++k) {
            const NotaFiscal& n = FNotasFiscais.Items(k);
            if (!n.Confirmada())
                Msg += QString::number(n.NFe.Ide.nNF) + QStringLiteral("->") + QString::number(n.cStat()) +
                       QLatin1Char('-') + n.Msg() + QuebraCRLF;
        }
    }
    if (protocolos.Count() > 0) {
        ChaveNFe = protocolos.Items(0).chNFe;
        Protocolo = protocolos.Items(0).nProt;
        FcStat = protocolos.Items(0).cStat;
    }
    return algumaConfirmada;
}

QString TNFeRetRecepcao::MontarPrefixoArquivo() { return ApenasDigitos(Recibo()); }

QString TNFeRetRecepcao::MontarMsgLog()
{
    const TRetConsReciNFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo, UFLog(r.cUF),
             QString::number(r.cMsg), r.xMsg);
}

QString TNFeRetRecepcao::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TNFeRecibo

TNFeRecibo::TNFeRecibo(REVAzAZa& AOwner, TNotasFiscais& ANotasFiscais) : TNFeServicoLote(AOwner, ANotasFiscais)
{
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecibo;
    FPLayout = LayNfeRetRecepcao;
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
    Fversao.clear();
    FverAplic.clear();
    FxMotivo.clear();
    FxMsg.clear();
    FcStat = 0;
    FcUF = 0;
    FcMsg = 0;
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FNFeRetorno = std::make_unique<TRetConsReciNFe>();
}

void TNFeRecibo::DefinirServicoEAction() { NomearServicoRetorno(); }

void TNFeRecibo::DefinirDadosMsg() { MensagemConsultaRecibo(Recibo); }

void TNFeRecibo::MontarDadosIntegrador()
{
    TNFeWebService::MontarDadosIntegrador();
    MetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
}

bool TNFeRecibo::TratarResposta()
{
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                        QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    TRetConsReciNFe& r = *FNFeRetorno;
    r.Leitor.Arquivo = texto;
    r.LerXML();
    Fversao = r.versao;
    FTpAmb = r.tpAmb;
    FverAplic = r.verAplic;
    FcStat = r.cStat;
    FcUF = r.cUF;
    FxMotivo = r.xMotivo;
    FcMsg = r.cMsg;
    FxMsg = r.xMsg;
    Msg = FxMotivo;
    return FcStat == 104;
}

QString TNFeRecibo::MontarMsgLog()
{
    const TRetConsReciNFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo, UFLog(r.cUF));
}

QString TNFeRecibo::MontarMsgErro(const std::exception&) { return QString(); }

// ==== TWebServices

TWebServices::TWebServices(REVAzAZa& AOwner)
    : FOwner(AOwner), FStatusServico(AOwner), FEnviar(AOwner, AOwner.NotasFiscais()),
      FRetorno(AOwner, AOwner.NotasFiscais()), FRecibo(AOwner, AOwner.NotasFiscais())
{
}

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado)
{
    FEnviar.Clear();
    FRetorno.Clear();
    FEnviar.SetLote(ALote);
    FEnviar.Sincrono = ASincrono;
    FEnviar.Zipado = AZipado;
    if (!FEnviar.Executar())
        FOwner.GerarException(FEnviar.Msg);
    if (ASincrono && (FEnviar.Recibo().isEmpty() || FEnviar.cStat() != 103))
        return true;
    FRetorno.SetRecibo(FEnviar.Recibo());
    if (!FRetorno.Executar())
        FOwner.GerarException(FRetorno.Msg);
    return true;
}
