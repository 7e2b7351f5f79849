// Probes of the SAT replies and messages: a status reply closed by a bar, and the sale total
// the payment validator is told.
#include <gtest/gtest.h>

#include "platform/Cp1252.h"
#include "sat/Rede.h"
#include "sat/ZUZuIntegradorPagamento.h"
#include "sat/ZUZuSATClass.h"
#include "tests/support/IntegradorDeTeste.h"

namespace test_sat_auditoria {

// A status reply of 27 or 28 fields (without or with LISTA_FINAL), as the device writes it,
// closed or not by a bar.
QString RespostaStatus(bool listaFinal, bool barraNoFim, const QString& estado)
{
    QString r = QStringLiteral("5|10000|Resposta com Sucesso.|||900004019|DHCP|10.0.0.9|00:11:22:33:44:55|255.255.255.0|"
                               "10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|BAIXO|4 Gbytes|30 Mbytes|20181130153045|01.00.00|00.07|"
                               "35181111111111111111590000040190000014123456|35181111111111111111590000040190000001123450|");
    if (listaFinal)
        r += QStringLiteral("35181111111111111111590000040190000014123456|");
    r += QStringLiteral("20181130150000|20181130153000|20150101000000|20251231235959|") + estado;
    if (barraNoFim)
        r += u'|';
    return r;
}

}  // namespace test_sat_auditoria

using namespace test_sat_auditoria;

// A bar after the last field adds no field to the layout: the state of a blocked device and
// the dates are read from their own fields whether or not the reply ends in a bar.
TEST(SATStatusAuditoria, AReplyClosedByABarKeepsItsFieldsInPlace)
{
    for (bool lista : {false, true})
        for (bool barra : {false, true}) {
            SCOPED_TRACE(QStringLiteral("lista %1, barra %2").arg(lista).arg(barra).toStdString());
            TZUZuSATResposta resposta;
            resposta.SetRetornoStr(RespostaStatus(lista, barra, QStringLiteral("1")));
            TRede rede;
            TZUZuSATStatus s;
            LerStatusOperacional(resposta.RetornoLst(), rede, s);
            EXPECT_EQ(s.ESTADO_OPERACAO, opBLOQUEIO_SEFAZ);
            EXPECT_EQ(s.LISTA_FINAL.isEmpty(), !lista);
            EXPECT_EQ(s.DH_CFe, TDateTime(QDate(2018, 11, 30), QTime(15, 0)));
            EXPECT_EQ(s.DH_ULTIMA, TDateTime(QDate(2018, 11, 30), QTime(15, 30)));
            EXPECT_EQ(s.CERT_EMISSAO, TDateTime(QDate(2015, 1, 1), QTime(0, 0)));
            EXPECT_EQ(s.CERT_VENCIMENTO, TDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
            EXPECT_EQ(s.NIVEL_BATERIA, batBAIXO);
        }
}

// The sale total the validator is told is the sale's amount in cents, also when it was added
// up from the items' doubles (0,10 + 0,20).
TEST(PagamentoAuditoria, TheSaleTotalIsTheAmountInCents)
{
    TEnviarPagamento e;
    e.Identificador = 1;
    e.ValorTotalVenda = 0.1 + 0.2;
    e.ChaveAcessoValidador = ChaveAcessoValidadorTextoComVirgula;
    const QString comVirgula = Cp1252ToQString(e.AsXMLString());
    EXPECT_TRUE(comVirgula.contains(QStringLiteral("<Nome>ValorTotalVenda</Nome><Valor>0,3</Valor>"))) << comVirgula.toStdString();
    e.ChaveAcessoValidador = QStringLiteral("outra");
    const QString comPonto = Cp1252ToQString(e.AsXMLString());
    EXPECT_TRUE(comPonto.contains(QStringLiteral("<Nome>ValorTotalVenda</Nome><Valor>0.30</Valor>"))) << comPonto.toStdString();
}

// A Wi-Fi network whose name and pass phrase hold accents and XML's special characters goes
// to the device and back unchanged.
TEST(RedeAuditoria, ANetworkNameWithAccentsAndSymbolsReadsBack)
{
    TRede r;
    r.tipoInter = infWIFI;
    r.SSID = QStringLiteral("Festança & Café <2>");
    r.seg = segWPA2;
    r.codigo = QStringLiteral("sênha  \"'&");  // two blanks kept
    const QByteArray xml = r.GetXMLString();
    TRede lida;
    lida.SetXMLString(xml);
    EXPECT_EQ(lida.SSID, r.SSID);
    EXPECT_EQ(lida.codigo, r.codigo);
    EXPECT_EQ(lida.seg, segWPA2);
    EXPECT_TRUE(QString::fromUtf8(xml).contains(QStringLiteral("Festança &amp; Café &lt;2&gt;")));
}

// A parameter's value reaches the integrator's command as given: escaped as XML text, its
// accents and blanks kept; one in CDATA goes untouched.
TEST(IntegradorAuditoria, ParameterValuesGoAsGiven)
{
    IntegradorDeTeste i;
    i.SetNomeMetodo(QStringLiteral("EnviarDadosVenda"), false);
    i.NomeComponente = QStringLiteral("MF-e");
    i.Parametros << QStringLiteral("nome=João  da Festança & Cia");
    i.Parametros << QStringLiteral("dadosVenda=<![CDATA[<CFe><xProd>Pão  de queijo</xProd></CFe>]]>");
    i.resposta = QStringLiteral("1|2");
    i.Enviar(false);
    ASSERT_EQ(i.xmls.size(), 1);
    const QString& xml = i.xmls.first();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Valor>João  da Festança &amp; Cia</Valor>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Valor><![CDATA[<CFe><xProd>Pão  de queijo</xProd></CFe>]]></Valor>")))
        << xml.toStdString();
}

// The card data the validator is told keep their accents and blanks.
TEST(PagamentoAuditoria, TheCardHoldersNameGoesAsGiven)
{
    TStatusPagamento s;
    s.Identificador = 1;
    s.DonoCartao = QStringLiteral("JOSÉ  CONCEIÇÃO");
    s.InstituicaoFinanceira = QStringLiteral("Crédito & Cia");
    const QString xml = Cp1252ToQString(s.AsXMLString());
    EXPECT_TRUE(xml.contains(QStringLiteral("<Nome>DonoCartao</Nome><Valor>JOSÉ  CONCEIÇÃO</Valor>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Valor>Crédito &amp; Cia</Valor>"))) << xml.toStdString();
}
