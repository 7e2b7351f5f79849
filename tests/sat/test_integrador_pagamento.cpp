// The payment-validator messages: the four commands as the validator reads them, the sale total
// of the validator that takes a decimal comma, the replies read back, and one exchange through
// the stand-in watcher with the validator's key kept out of the log.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "sat/ZUZuIntegradorPagamento.h"
#include "tests/sat/IntegradorVigia.h"
#include "tests/support/QtPrinters.h"

using namespace integrador_teste;

namespace {

// Checks the validator's messages as complete text: the expected XML is assembled here from name
// and value pairs inside one envelope, and must equal what AsXMLString gives, so the order and the
// letter case of the parameters count as much as the values. Replies go the other way, from
// literal XML through SetXML into fields. The last test joins both directions: a payment goes
// through the integrator to a watcher that answers by session number, and the log is then searched
// for the key.
QString P(const char* nome, const QString& valor)
{
    // Both markers are filled in a single arg call, so a percent sign followed by a digit inside
    // valor is not taken for a marker. The value goes in as given, and a caller expecting special
    // characters must pass them already escaped.
    return QStringLiteral("<Parametro><Nome>%1</Nome><Valor>%2</Valor></Parametro>").arg(QLatin1String(nome), valor);
}

// The envelope of component VFP-e with the constructor block and the parameters given.
QString Mensagem(int id, const char* metodo, const QString& chave, const QString& parametros)
{
    // Only the number and the method name go through arg; the key and the parameters are joined on
    // afterwards, so percent signs in them stay as they are. The constructor block with the key
    // comes before the method's own parameters.
    return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><Componente Nome=\"VFP-e\">"
                          "<Metodo Nome=\"%2\"><Construtor><Parametros>")
               .arg(id)
               .arg(QLatin1String(metodo)) +
           P("chaveAcessoValidador", chave) + QStringLiteral("</Parametros></Construtor><Parametros>") + parametros +
           QStringLiteral("</Parametros></Metodo></Componente></Integrador>");
}

}  // namespace

TEST(Pagamento, TheFourMessagesAsTheValidatorReadsThem)
{
    TEnviarPagamento e;
    e.Identificador = 123;
    e.ChaveAcessoValidador = QStringLiteral("chave-1");
    e.ChaveRequisicao = QStringLiteral("req-9");
    e.Estabelecimento = QStringLiteral("10");
    e.SerialPOS = QStringLiteral("POS77");
    e.CNPJ = QStringLiteral("12345678000195");
    e.IcmsBase = 1.5;
    e.ValorTotalVenda = 12.5;
    e.HabilitarMultiplosPagamentos = true;
    e.CodigoMoeda = QStringLiteral("BRL");
    e.OrigemPagamento = QStringLiteral("Mesa 1");
    // The closing parameters shared by both expected messages. The anti-fraud and NFC-e coupon
    // switches are not set above, so their "false" is what a new object holds.
    const QString fim = P("HabilitarMultiplosPagamentos", QStringLiteral("true")) + P("HabilitarControleAntiFraude", QStringLiteral("false")) +
                        P("CodigoMoeda", QStringLiteral("BRL")) + P("EmitirCupomNFCE", QStringLiteral("false")) +
                        P("OrigemPagamento", QStringLiteral("Mesa 1"));
    // Only the key and the written total vary between the two comparisons; a difference in another
    // parameter would therefore show that the key affects more than the total.
    const auto pagamento = [&](const QString& chave, const QString& total) {
        return Mensagem(123, "EnviarPagamento", chave,
                        P("ChaveRequisicao", QStringLiteral("req-9")) + P("Estabelecimento", QStringLiteral("10")) +
                            P("SerialPos", QStringLiteral("POS77")) + P("Cnpj", QStringLiteral("12345678000195")) +
                            P("IcmsBase", QStringLiteral("1.50")) + P("ValorTotalVenda", total) + fim);
    };
    EXPECT_EQ(Cp1252ToQString(e.AsXMLString()), pagamento(QStringLiteral("chave-1"), QStringLiteral("12.50")));
    // This key changes how the total is written: 12.5 becomes "12,5", with a comma and no padding
    // zero, where the other key gave "12.50". IcmsBase keeps its point and two decimals, "1.50",
    // under both keys.
    e.ChaveAcessoValidador = ChaveAcessoValidadorTextoComVirgula;
    EXPECT_EQ(Cp1252ToQString(e.AsXMLString()), pagamento(ChaveAcessoValidadorTextoComVirgula, QStringLiteral("12,5")));
    // Clear keeps the switches, the currency and the origin.
    e.Clear();
    EXPECT_TRUE(e.ChaveRequisicao.isEmpty());
    // The amount goes back to zero while the settings checked next survive, so one object can
    // serve several sales without being set up again.
    EXPECT_EQ(e.ValorTotalVenda, 0);
    EXPECT_EQ(e.CodigoMoeda, QStringLiteral("BRL"));
    EXPECT_TRUE(e.HabilitarMultiplosPagamentos);
    EXPECT_TRUE(Cp1252ToQString(e.AsXMLString()).contains(P("CodigoMoeda", QStringLiteral("BRL"))));

    TStatusPagamento s;
    s.Identificador = 5;
    s.ChaveAcessoValidador = QStringLiteral("k");
    s.CodigoAutorizacao = QStringLiteral("AUT1");
    s.Bin = QStringLiteral("123456");
    s.DonoCartao = QStringLiteral("MARIA");
    s.DataExpiracao = QStringLiteral("12/29");
    s.InstituicaoFinanceira = QStringLiteral("Banco");
    s.Parcelas = 3;
    s.CodigoPagamento = QStringLiteral("CP");
    // Written with a point and two decimals, 99.9 giving "99.90", whereas the counts and the last
    // four digits go out as plain integers.
    s.ValorPagamento = 99.9;
    s.IDFila = 42;
    s.Tipo = QStringLiteral("1");
    s.UltimosQuatroDigitos = 4321;
    EXPECT_EQ(Cp1252ToQString(s.AsXMLString()),
              Mensagem(5, "EnviarStatusPagamento", QStringLiteral("k"),
                       P("CodigoAutorizacao", QStringLiteral("AUT1")) + P("Bin", QStringLiteral("123456")) +
                           P("DonoCartao", QStringLiteral("MARIA")) + P("DataExpiracao", QStringLiteral("12/29")) +
                           P("InstituicaoFinanceira", QStringLiteral("Banco")) + P("Parcelas", QStringLiteral("3")) +
                           P("CodigoPagamento", QStringLiteral("CP")) + P("ValorPagamento", QStringLiteral("99.90")) +
                           P("idFila", QStringLiteral("42")) + P("Tipo", QStringLiteral("1")) +
                           P("UltimosQuatroDigitos", QStringLiteral("4321"))));

    // The tag for the CNPJ is "cnpj" in this message, "Cnpj" in the payment and "CNPJ" in the
    // fiscal answer. The comparison is case-sensitive, so the three spellings must not be unified.
    TVerificarStatusValidador v;
    v.Identificador = 6;
    v.ChaveAcessoValidador = QStringLiteral("k");
    v.IDFila = 42;
    v.CNPJ = QStringLiteral("12345678000195");
    EXPECT_EQ(Cp1252ToQString(v.AsXMLString()),
              Mensagem(6, "VerificarStatusValidador", QStringLiteral("k"),
                       P("idFila", QStringLiteral("42")) + P("cnpj", QStringLiteral("12345678000195"))));

    TRespostaFiscal f;
    f.Identificador = 7;
    f.ChaveAcessoValidador = QStringLiteral("k");
    f.IDFila = 42;
    f.ChaveAcesso = QStringLiteral("3515");
    f.Nsu = QStringLiteral("N1");
    f.NumerodeAprovacao = QStringLiteral("A1");
    f.Bandeira = QStringLiteral("VISA");
    f.Adquirente = QStringLiteral("ADQ");
    f.CNPJ = QStringLiteral("12345678000195");
    // Markup in a value has to travel as text: "<b>x</b>" is expected as "&lt;b&gt;x&lt;/b&gt;",
    // or the tags would become elements of the message.
    f.ImpressaoFiscal = QStringLiteral("<b>x</b>");
    f.NumeroDocumento = QStringLiteral("168");
    EXPECT_EQ(Cp1252ToQString(f.AsXMLString()),
              Mensagem(7, "RespostaFiscal", QStringLiteral("k"),
                       P("idFila", QStringLiteral("42")) + P("ChaveAcesso", QStringLiteral("3515")) + P("Nsu", QStringLiteral("N1")) +
                           P("NumerodeAprovacao", QStringLiteral("A1")) + P("Bandeira", QStringLiteral("VISA")) +
                           P("Adquirente", QStringLiteral("ADQ")) + P("CNPJ", QStringLiteral("12345678000195")) +
                           P("ImpressaoFiscal", QStringLiteral("&lt;b&gt;x&lt;/b&gt;")) + P("NumeroDocumento", QStringLiteral("168"))));
}

TEST(Pagamento, RepliesAreReadBack)
{
    // One envelope serves two reply types: its retorno is read into Retorno by the first and into
    // IdRespostaFiscal by the second.
    const QByteArray status = "<Integrador><Identificador><Valor>9</Valor></Identificador>"
                              "<IntegradorResposta><Codigo>AP</Codigo><Valor>ok</Valor></IntegradorResposta>"
                              "<Resposta><retorno>confirmado</retorno></Resposta></Integrador>";
    TRespostaStatusPagamento s;
    s.SetXML(status);
    EXPECT_EQ(s.Retorno, QStringLiteral("confirmado"));
    EXPECT_EQ(s.IntegradorResposta.Identificador, 9);
    EXPECT_EQ(s.IntegradorResposta.Codigo, QStringLiteral("AP"));
    // A bare identifier goes whole into the answer.
    s.SetXML("12345");
    EXPECT_EQ(s.Retorno, QStringLiteral("12345"));
    // The same object held "AP" from the envelope before, so each SetXML has to drop what the
    // previous reply left.
    EXPECT_EQ(s.IntegradorResposta.Codigo, QString());
    TRetornoRespostaFiscal f;
    // The opposite order from above, bare text first and envelope second; XML() gives back the
    // bytes exactly as they were set.
    f.SetXML("98765");
    EXPECT_EQ(f.IdRespostaFiscal, QStringLiteral("98765"));
    EXPECT_EQ(f.XML(), QByteArray("98765"));
    f.SetXML(status);
    EXPECT_EQ(f.IdRespostaFiscal, QStringLiteral("confirmado"));

    TRespostaPagamento p;
    // There is no IntegradorResposta block here, yet IntegradorResposta.Identificador becomes 3:
    // the number comes from the envelope's own Identificador element.
    p.SetXML("<Integrador><Identificador><Valor>3</Valor></Identificador><Resposta><IDPagamento>555</IDPagamento>"
             "<mensagem>Pagamento aceito</mensagem><StatusPagamento>APROVADO</StatusPagamento></Resposta></Integrador>");
    EXPECT_EQ(p.IDPagamento, 555);
    EXPECT_EQ(p.Mensagem, QStringLiteral("Pagamento aceito"));
    EXPECT_EQ(p.StatusPagamento, QStringLiteral("APROVADO"));
    EXPECT_EQ(p.IntegradorResposta.Identificador, 3);

    TRespostaVerificarStatusValidador v;
    v.SetXML("<Integrador><Identificador><Valor>4</Valor></Identificador><Resposta><CodigoAutorizacao>AUT</CodigoAutorizacao>"
             "<Bin>123456</Bin><Parcelas>2</Parcelas><UltimosQuatroDigitos>4321</UltimosQuatroDigitos>"
             "<ValorPagamento>10.5</ValorPagamento><idFila>42</idFila><Tipo>1</Tipo><retorno>ok</retorno></Resposta></Integrador>");
    EXPECT_EQ(v.CodigoAutorizacao, QStringLiteral("AUT"));
    EXPECT_EQ(v.Parcelas, 2);
    EXPECT_EQ(v.UltimosQuatroDigitos, 4321);
    EXPECT_DOUBLE_EQ(v.ValorPagamento, 10.5);
    EXPECT_EQ(v.IDFila, 42);
    EXPECT_EQ(v.Retorno, QStringLiteral("ok"));

    TEnviarPagamento e;
    // The reader is given fields as plain child elements under an arbitrary root, not the Nome and
    // Valor pairs that AsXMLString writes.
    e.SetAsXMLString("<x><identificador>77</identificador><chaveAcessoValidador>k</chaveAcessoValidador>"
                     "<CNPJ>123</CNPJ><ValorTotalVenda>12.5</ValorTotalVenda></x>");
    EXPECT_EQ(e.Identificador, 77);
    EXPECT_EQ(e.ChaveAcessoValidador, QStringLiteral("k"));
    EXPECT_DOUBLE_EQ(e.ValorTotalVenda, 12.5);
    // Text that is not a number raises an error instead of quietly becoming zero.
    EXPECT_THROW(e.SetAsXMLString("<x><identificador>sete</identificador></x>"), EKorva);
}

TEST(Pagamento, AnExchangeThroughTheIntegrator)
{
    // Locals are destroyed in reverse order, so the folders outlive the watcher working on them,
    // and the integrator outlives the fake clock attached to its command worker.
    Pastas pastas;
    TZUZuIntegrador integrador;
    RelogioFalso relogio(integrador.ComandoIntegrador());
    integrador.SetPastaInput(pastas.Input());
    integrador.SetPastaOutput(pastas.Output());
    // With a constant random source the session number is known in advance: 321 must turn up in
    // the message, the file name and the reply.
    integrador.Aleatorio = [] { return 321; };
    integrador.SetTimeout(600);
    QStringList log;
    integrador.OnGravarLog = [&](const QString& l, bool& t) {
        log << l;
        t = true;
    };
    Vigia vigia(pastas, [](int s, const QString&) {
        // The watcher's callback receives the session number it found and echoes it, since a reply
        // is matched to its command by that number.
        return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador><Resposta><IDPagamento>555</IDPagamento>"
                              "<StatusPagamento>APROVADO</StatusPagamento><retorno>ok</retorno></Resposta></Integrador>")
            .arg(s);
    });
    TEnviarPagamento e;
    e.ChaveAcessoValidador = QStringLiteral("Segredo-do-validador");
    e.ValorTotalVenda = 10;
    // The call hands over a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<TRespostaPagamento> r(integrador.EnviarPagamento(e));
    // The number was never set on e: sending writes it into the caller's object. That is also why
    // e.AsXMLString(), called after the exchange, can equal the command that was sent.
    EXPECT_EQ(e.Identificador, 321);
    EXPECT_EQ(r->IDPagamento, 555);
    EXPECT_EQ(r->Retorno, QStringLiteral("ok"));
    EXPECT_EQ(r->IntegradorResposta.Identificador, 321);
    EXPECT_EQ(vigia.Nomes(), QStringList{QStringLiteral("enviarpagamento-321.xml")});
    EXPECT_EQ(vigia.Comandos().value(0), Cp1252ToQString(e.AsXMLString()));
    EXPECT_TRUE(log.value(0).startsWith(QStringLiteral("EnviarPagamento( <Integrador>")));
    // The comparison above shows that the key did go out in the command, so its absence here comes
    // from the logging and not from a message that lacked it.
    for (const QString& l : log)
        EXPECT_FALSE(l.contains(QStringLiteral("Segredo-do-validador"))) << l.toStdString();
}
