/*
 * Fetches the latest IGP-M from the central bank's SOAP service and turns the XML reply into a
 * number and a date. getUltimoIGPM joins the two halves: getXML_UltimoIGPM builds and sends the
 * call, and LerUltimoIGPM walks the text it brings back, with LerValor for the figure. The helpers
 * in ws_igpm read the settings and the XML nodes. Bad replies are raised as EKorva, so a normal
 * return means a valid calendar date and a readable value.
 */
#include "lots/WS_IGPM.h"

#include <QDate>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/LeituraXml.h"
#include "platform/SoapCliente.h"

const char* const TBC_IGPM_SGS::kEnderecoPadrao = "https://www3.bcb.gov.br/wssgs/services/FachadaWSSGS";
const char* const TBC_IGPM_SGS::kEspacoNomes = "http://publico.ws.casosdeuso.sgs.pec.bcb.gov.br";

namespace ws_igpm {

// A key that is absent or holds only blanks gives `padrao`. The folder gets a closing slash when
// it lacks one, so the file name is not glued to the folder's last name.
QString Configuracao(const char* chave, const QString& padrao)
{
    QString pasta = ProgramFolder();
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    const QString v = TIniFile(pasta + QStringLiteral("ConfigCaminhos.ini"))
                          .ReadString(QStringLiteral("IGPM"), QString::fromLatin1(chave), QString())
                          .trimmed();
    return v.isEmpty() ? padrao : v;
}

bool Nomeado(const xmlNode* n, const char* nome)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0;
}

QString TextoFilho(const xmlNode* pai, const char* nome)
{
    for (const xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
        if (Nomeado(c, nome)) {
            // libxml hands over a copy that the caller has to release, so the text is turned into
            // a QString before xmlFree.
            xmlChar* t = xmlNodeGetContent(c);
            const QString s = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
            xmlFree(t);
            return s;
        }
    return QString();
}

// Empty text fails the conversion as well, so a missing DIA, MES or ANO ends here with an error;
// `parte` tells which one in the message.
int Inteiro(const QString& texto, const char* parte)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido (%2 do IGP-M).").arg(texto.trimmed(), QString::fromLatin1(parte)));
    return v;
}

}  // namespace ws_igpm

TBC_IGPM_SGS::TBC_IGPM_SGS()
{
    throw EKorva(QStringLiteral("Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !"));
}

TBC_IGPM_SGS* TBC_IGPM_SGS::GetInstance()
{
    // The static local is built once, on the first call, also when threads race for it.
    // make_unique could not reach the private constructor, hence the plain new.
    static const std::unique_ptr<TBC_IGPM_SGS> instancia(new TBC_IGPM_SGS(Chave{}));
    return instancia.get();
}

void TBC_IGPM_SGS::Instala()
{
    TBC_IGPM::SetFabrica([]() -> TBC_IGPM* { return GetInstance(); });
}

void TBC_IGPM_SGS::getXML_UltimoIGPM(QString& xml)
{
    ChamadaSoap c;
    c.endereco = ws_igpm::Configuracao("URL_SERVICO_SGS", QString::fromLatin1(kEnderecoPadrao));
    c.arquivoCA = ws_igpm::Configuracao("ARQUIVO_CA", QString());
    c.espacoNomes = QString::fromLatin1(kEspacoNomes);
    c.operacao = QStringLiteral("getUltimoValorXML");
    c.argumentos = {{QStringLiteral("in0"), QString::number(kSerieIGPM), QStringLiteral("xsd:long")}};
    c.codificacaoRpc = true;
    xml = ChamarSoap(c).retorno;
}

double TBC_IGPM_SGS::getUltimoIGPM(int& dia, int& mes, int& ano)
{
    QString xml;
    getXML_UltimoIGPM(xml);
    return LerUltimoIGPM(xml, dia, mes, ano);
}

double TBC_IGPM_SGS::LerValor(const QString& texto, bool* lido)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = texto.trimmed();
    bool ok = numero.match(t).hasMatch();
    double v = 0.0;
    if (ok) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = t.toDouble(&ok);
    }
    if (lido) *lido = ok;
    return ok ? v : 0.0;
}

double TBC_IGPM_SGS::LerUltimoIGPM(const QString& xml, int& dia, int& mes, int& ano)
{
    // The reply's own declaration may name another encoding: the text is UTF-8 here. The
    // reply is data only: a DOCTYPE or a text above the size of a service reply is refused.
    const LeituraXml lido = LerDocumentoXml(xml.toUtf8(), TamanhoMaximoRespostaSoap, true);
    if (lido.recusa == LeituraXml::Recusa::Doctype || lido.recusa == LeituraXml::Recusa::Tamanho)
        throw EKorva(QStringLiteral("A resposta do Banco Central foi recusada: ") + lido.erro + QLatin1Char('.'));
    const DocumentoXml& doc = lido.doc;
    const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!raiz) throw EKorva(QStringLiteral("A resposta do Banco Central não é um documento XML válido."));
    QString sDia, sMes, sAno, sValor;
    // Every SERIE under the root is walked and a later one overwrites the earlier. A child element
    // other than DATA causes VALOR to be read from the series, so the order of DATA and VALOR does
    // not matter.
    for (const xmlNode* serie = raiz->children; serie; serie = serie->next) {
        if (!ws_igpm::Nomeado(serie, "SERIE")) continue;
        for (const xmlNode* c = serie->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (ws_igpm::Nomeado(c, "DATA")) {
                sDia = ws_igpm::TextoFilho(c, "DIA");
                sMes = ws_igpm::TextoFilho(c, "MES");
                sAno = ws_igpm::TextoFilho(c, "ANO");
            } else {
                sValor = ws_igpm::TextoFilho(serie, "VALOR");
            }
        }
    }
    // The date outputs are filled before the last checks, so after an exception their content must
    // not be used.
    dia = ws_igpm::Inteiro(sDia, "dia");
    mes = ws_igpm::Inteiro(sMes, "mês");
    ano = ws_igpm::Inteiro(sAno, "ano");
    // A date that is no day of the calendar, or a value that is no number, is a reply cut or
    // spoiled on its way: it names no month's index.
    if (!QDate(ano, mes, dia).isValid())
        throw EKorva(QStringLiteral("A data %1/%2/%3 da resposta do Banco Central não é válida (IGP-M).").arg(dia).arg(mes).arg(ano));
    bool ok = false;
    const double valor = LerValor(sValor, &ok);
    if (!ok)
        throw EKorva(QStringLiteral("'%1' não é um valor numérico válido (valor do IGP-M).").arg(sValor.trimmed()));
    return valor;
}
