// The CF-e model and its reader: defaults, the two views of the emission date-time, what a
// new sale keeps, the bytes kept as they came, and the reader's rules on device documents,
// input forms laid over a model, odd item lists and the round trip of a signed CF-e.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "sat/CFeR.h"
#include "tests/sat/CFeModelo.h"

namespace test_cfe {

using namespace CFe;
using cfe_teste::M;

// Defaults of an item or a payment can only be seen once Add() has made one, so the lists are
// first checked empty and the elements are then checked through the references Add() returns.
TEST(CFe, ANewModelAndItsItems)
{
    TCFe c;
    EXPECT_EQ(c.ide.tpAmb, taHomologacao);
    EXPECT_EQ(c.Emit.cRegTrib, RTSimplesNacional);
    EXPECT_EQ(c.Emit.cRegTribISSQN, RTISSNenhum);
    EXPECT_EQ(c.Emit.indRatISSQN, irSim);
    EXPECT_EQ(c.Det.Count(), 0);
    EXPECT_EQ(c.Pagto.Count(), 0);
    EXPECT_EQ(c.Pagto.vTroco, Money());
    EXPECT_TRUE(c.RetirarAcentos);
    EXPECT_TRUE(c.RetirarEspacos);
    EXPECT_FALSE(c.IdentarXML);
    EXPECT_EQ(c.TamanhoIdentacao, 3);
    EXPECT_TRUE(c.AjustarTagNro);
    EXPECT_TRUE(c.XMLOriginal().isEmpty());
    // Add() hands back the stored item itself, not a copy: other tests here fill items through
    // this same reference.
    TDetCollectionItem& d = c.Det.Add();
    EXPECT_EQ(d.Imposto.ISSQN.indIncFisc, iiNao);
    EXPECT_EQ(d.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(d.Imposto.PIS.CST, pis01);
    EXPECT_EQ(d.Imposto.COFINS.CST, cof01);
    EXPECT_EQ(d.Prod.indRegra, irArredondamento);
    EXPECT_EQ(c.Pagto.Add().cMP, mpDinheiro);
}

// dhEmi is the one stored value. dEmi() and hEmi() each cut a half out of it, and each setter
// replaces its own half only, so the order of the two setter calls does not matter.
TEST(CFe, TheDayAndTheTimeAreViewsOfOneValue)
{
    Tide ide;
    ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(13, 45, 12));
    EXPECT_EQ(ide.dEmi().toQDate(), QDate(2015, 8, 11));
    // The day view carries midnight, not the stored 13:45:12.
    EXPECT_EQ(ide.dEmi().toQTime(), QTime(0, 0));
    EXPECT_EQ(ide.hEmi().toQTime(), QTime(13, 45, 12));
    // The whole part of a TDateTime counts days and the fraction is the time. 13:45:12 is 49512 of
    // 86400 seconds, about 0.573, so a time view without a day truncates to 0.
    EXPECT_EQ(int(ide.hEmi().value()), 0);
    // Writing the day with a time keeps the stored time; writing the time with a day keeps
    // the stored day.
    ide.SetdEmi(TDateTime(QDate(2020, 1, 2), QTime(8, 0)));
    // The 08:00 passed along with the new day is dropped.
    EXPECT_EQ(ide.dhEmi.toQDateTime(), QDateTime(QDate(2020, 1, 2), QTime(13, 45, 12)));
    // The year 1999 passed here must not reach the stored value. Only 23:59:58 is taken, and the
    // day stays the one SetdEmi wrote.
    ide.SethEmi(TDateTime(QDate(1999, 9, 9), QTime(23, 59, 58)));
    EXPECT_EQ(ide.dhEmi.toQDateTime(), QDateTime(QDate(2020, 1, 2), QTime(23, 59, 58)));
}

// ClearSessao is the reset between two sales on the same device and Clear is the full one. A new
// field of the model belongs in one of the two groups below, and putting it in the wrong one
// either leaks data into the next sale or loses the setup.
TEST(CFe, ANewSaleKeepsTheDeviceAndTheIssuerAndClearResetsThem)
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    // The digest, a generated text and a file name are added to the sale so that the emptiness
    // checks after ClearSessao do not pass merely because nothing was ever set.
    c.signature.DigestValue = QStringLiteral("x");
    c.GerarXML(true);
    c.NomeArquivo = QStringLiteral("venda.xml");
    c.ClearSessao();
    EXPECT_EQ(c.infCFe.versaoDadosEnt, 0.07);
    // The key survives although nCFe and cNF go back to 0, so after ClearSessao the ID still names
    // the earlier sale until something replaces it.
    EXPECT_EQ(c.infCFe.ID, QStringLiteral("35150811222333000181599000040190001681234561"));
    EXPECT_EQ(c.ide.cUF, 35);
    EXPECT_EQ(c.ide.modelo, 59);
    EXPECT_EQ(c.ide.nserieSAT, 900004019);
    EXPECT_EQ(c.ide.numeroCaixa, 1);
    EXPECT_EQ(c.ide.signAC, QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"));
    // The model holds the CNPJ with its punctuation, as it was filled in.
    EXPECT_EQ(c.ide.CNPJ, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(c.Emit.EnderEmit.xLgr, QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(c.Emit.cRegTribISSQN, RTISSMEEPP);
    // The sale's own part is gone.
    EXPECT_EQ(c.ide.nCFe, 0);
    EXPECT_EQ(c.ide.cNF, 0);
    EXPECT_TRUE(c.ide.dhEmi.isEmpty());
    EXPECT_TRUE(c.ide.assinaturaQRCODE.isEmpty());
    EXPECT_TRUE(c.Dest.CNPJCPF.isEmpty());
    EXPECT_EQ(c.Det.Count(), 0);
    EXPECT_EQ(c.Pagto.Count(), 0);
    EXPECT_EQ(c.Pagto.vTroco, Money());
    EXPECT_EQ(c.Total.vCFe, Money());
    EXPECT_TRUE(c.InfAdic.infCpl.isEmpty());
    EXPECT_EQ(c.InfAdic.obsFisco.Count(), 0);
    EXPECT_TRUE(c.signature.DigestValue.isEmpty());
    EXPECT_TRUE(c.XMLOriginal().isEmpty());
    EXPECT_TRUE(c.NomeArquivo.isEmpty());

    // Clear runs on the model ClearSessao has already emptied, so the checks cover what
    // ClearSessao had left standing, such as the key, signAC and the issuer. Enumerations go back
    // to the defaults of a new model and not simply to their first value.
    c.Clear();
    EXPECT_EQ(c.infCFe.versaoDadosEnt, 0);
    EXPECT_TRUE(c.infCFe.ID.isEmpty());
    EXPECT_EQ(c.ide.cUF, 0);
    EXPECT_EQ(c.ide.tpAmb, taHomologacao);
    EXPECT_TRUE(c.ide.signAC.isEmpty());
    EXPECT_TRUE(c.Emit.xNome.isEmpty());
    EXPECT_EQ(c.Emit.EnderEmit.CEP, 0);
    EXPECT_EQ(c.Emit.cRegTribISSQN, RTISSNenhum);
}

TEST(CFe, CopyingTheItemsCopiesThemWhole)
{
    TCFe a;
    cfe_teste::PreencheVenda(a);
    // An entry in a list nested inside the item shows whether the copy goes deeper than the item's
    // own fields.
    a.Det.Items(0).Prod.obsFiscoDet.Add().xCampoDet = QStringLiteral("Cod.Produto ANP");
    TCFe b;
    b.SetDet(a.Det);
    ASSERT_EQ(b.Det.Count(), 4);
    EXPECT_EQ(b.Det.Items(0).Prod.obsFiscoDet.Items(0).xCampoDet, QStringLiteral("Cod.Produto ANP"));
    EXPECT_EQ(b.Det.Items(3).Imposto.ISSQN.vISSQN, M("2.5"));
    // Changing the copy must leave the source alone. If both models shared their items, the name
    // in a would change too.
    b.Det.Items(0).Prod.xProd = QStringLiteral("OUTRO");
    EXPECT_EQ(a.Det.Items(0).Prod.xProd, QStringLiteral("REFRIGERANTE LATA"));
    TMPCollection p;
    // The change, vTroco, belongs to the payment list and not to one of its payments, so copying
    // the elements alone would lose it.
    p.Assign(a.Pagto);
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.vTroco, M("2"));
}

// The bytes received are the document: re-encoding them or normalising their line ends would alter
// a text the device may have signed. Decoding serves only to fill the fields.
TEST(CFe, LoadedBytesAreKeptAndSavedAsTheyCame)
{
    QTemporaryDir dir;
    // A device text with CR LF, a cp1252 letter and no UTF-8 declaration.
    const QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<CFe><infCFe versaoDadosEnt=\"0.07\">"
                                        "<emit><xNome>A\xE7" "a\xED LTDA</xNome></emit></infCFe></CFe>\r\n");
    // In cp1252 the bytes E7 and ED are ç and í. The literal is split after \xE7 because the next
    // letter, a, is also a hexadecimal digit and would be taken into the escape.
    TCFe c;
    c.SetXMLString(bytes);
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("Açaí LTDA"));
    EXPECT_EQ(c.XMLOriginal(), bytes);
    // AsXMLString gives the kept bytes back and does not write the document anew from the fields.
    EXPECT_EQ(c.AsXMLString(), bytes);
    const QString arquivo = dir.filePath(QStringLiteral("cfe.xml"));
    EXPECT_TRUE(c.SaveToFile(arquivo));
    EXPECT_EQ(c.NomeArquivo, arquivo);
    QFile f(arquivo);
    // Opened without QIODevice::Text, so Qt translates no line ends and the CR LF pairs are
    // compared as they are on disk.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    // UTF-8 declared: decoded as UTF-8; loaded from a file, the same.
    TCFe d;
    EXPECT_TRUE(d.LoadFromFile(arquivo));
    EXPECT_EQ(d.Emit.xNome, QStringLiteral("Açaí LTDA"));
    // replace() applies to the name alone, before the pieces are joined. The ampersand has to be
    // escaped for the XML to be well formed, and the reader must turn it back into a plain one.
    QByteArray utf8 = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe><emit><xNome>") +
                      QStringLiteral("Pão & Cia").toUtf8().replace("&", "&amp;") + "</xNome></emit></infCFe></CFe>";
    d.SetXMLString(utf8);
    EXPECT_EQ(d.Emit.xNome, QStringLiteral("Pão & Cia"));
    EXPECT_EQ(d.XMLOriginal(), utf8);

    // A file that is not there: the error, and the model as it was.
    try {
        // The call must throw, and execution reaches the failure below only if it does not. An
        // exception of another type is not caught here and fails the test as well.
        d.LoadFromFile(dir.filePath(QStringLiteral("nao-existe.xml")));
        ADD_FAILURE() << "no error";
    } catch (const EFileError&) {
    }
    // The name is still the one from the successful load: neither SetXMLString nor the failed load
    // touched it, although the text now held is the UTF-8 one.
    EXPECT_EQ(d.NomeArquivo, arquivo);
    EXPECT_EQ(d.XMLOriginal(), utf8);
    // An empty name writes nothing.
    EXPECT_TRUE(d.SaveToFile(QString()));
    // A folder that is not there is not made: the error says so.
    EXPECT_THROW(d.SaveToFile(dir.filePath(QStringLiteral("sem/pasta.xml"))), EFileError);
}

// A signed CF-e as the device gives it back: the full form with the "CFe" prefix in the Id
// and the signature block.
QByteArray DocumentoDoSAT()
{
    TCFe c;
    cfe_teste::PreencheVenda(c);
    c.infCFe.ID = QStringLiteral("CFe") + c.infCFe.ID;
    c.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    c.signature.SignatureValue = QStringLiteral("YXNzaW5hdHVyYQ==");
    c.signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhZG8=");
    // false asks for the full document and true for the shorter input form that the application
    // sends.
    return c.GerarXML(false);
}

// The model is filled with other data first, and none of it may survive: the name and IE are
// overwritten, and the extra item and payment must not add to the counts of 4 and 2.
TEST(CFeR, ADeviceDocumentReplacesTheModelAndWritesBackTheSame)
{
    const QByteArray doSat = DocumentoDoSAT();
    TCFe c;
    c.Emit.xNome = QStringLiteral("OUTRA EMPRESA");
    c.Emit.IE = QStringLiteral("999");
    c.Det.Add().Prod.xProd = QStringLiteral("SOBRA");
    c.Pagto.Add().vMP = M("1");
    c.SetXMLString(doSat);
    EXPECT_EQ(c.infCFe.ID, QStringLiteral("35150811222333000181599000040190001681234561"));  // the prefix goes
    EXPECT_EQ(c.infCFe.versao, 0.07);
    EXPECT_EQ(c.infCFe.versaoSB, 10000);
    EXPECT_EQ(c.ide.nserieSAT, 900004019);
    EXPECT_EQ(c.ide.dhEmi.toQDateTime(), QDateTime(QDate(2015, 8, 11), QTime(13, 45, 12)));
    EXPECT_EQ(c.ide.tpAmb, taHomologacao);
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(c.Emit.IE, QStringLiteral("111111111111"));
    EXPECT_EQ(c.Emit.indRatISSQN, irNao);
    EXPECT_EQ(c.Dest.CNPJCPF, QStringLiteral("11144477735"));
    ASSERT_EQ(c.Det.Count(), 4);
    const TDetCollectionItem& gas = c.Det.Items(1);
    EXPECT_TRUE(gas.Prod.EhCombustivel);  // from indRegra T
    // vUnCom is a double and needs the tolerant comparison, while qCom and the rates are Money and
    // compare exactly.
    EXPECT_DOUBLE_EQ(gas.Prod.vUnCom, 5.899);
    EXPECT_EQ(gas.Prod.qCom, M("10.5"));
    EXPECT_EQ(gas.Imposto.PIS.pPIS, M("0.0165"));
    EXPECT_EQ(gas.Imposto.ICMS.CSOSN, csosn500);
    EXPECT_EQ(c.Det.Items(2).Imposto.PIS.CST, pis99);
    EXPECT_EQ(c.Det.Items(2).Imposto.PIS.vAliqProd, M("0.5"));
    EXPECT_EQ(c.Det.Items(2).infAdProd, QStringLiteral("SEM GLUTEN"));
    EXPECT_EQ(c.Det.Items(3).Imposto.ISSQN.cNatOp, 1);
    EXPECT_EQ(c.Det.Items(3).Imposto.ISSQN.cMunFG, 3550308);
    EXPECT_EQ(c.Det.Items(3).Imposto.ISSQN.indIncFisc, iiNao);
    EXPECT_EQ(c.Total.vCFe, M("129.44"));
    EXPECT_EQ(c.Total.ISSQNtot.vISS, M("2.5"));
    EXPECT_EQ(c.Total.DescAcrEntr.vDescSubtot, M("1"));
    ASSERT_EQ(c.Pagto.Count(), 2);
    EXPECT_EQ(c.Pagto.Items(1).cMP, mpCartaodeCredito);
    EXPECT_EQ(c.Pagto.Items(1).cAdmC, 999);
    EXPECT_EQ(c.Pagto.vTroco, M("2"));
    // The two spaces after the first word are part of the text, so the reader must not collapse
    // blanks.
    EXPECT_EQ(c.InfAdic.infCpl, QStringLiteral("Obrigado  pela preferencia;volte sempre"));
    ASSERT_EQ(c.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(c.InfAdic.obsFisco.Items(0).xCampo, QStringLiteral("xCampo1"));
    // The URI keeps the CFe prefix that infCFe.ID loses on reading.
    EXPECT_EQ(c.signature.URI, QStringLiteral("#CFe35150811222333000181599000040190001681234561"));
    EXPECT_EQ(c.signature.DigestValue, QStringLiteral("ZGlnZXN0"));
    EXPECT_EQ(c.signature.X509Certificate, QStringLiteral("Y2VydGlmaWNhZG8="));

    // Kept as it came; written again, it differs only by the Id without its prefix.
    EXPECT_EQ(c.AsXMLString(), doSat);
    QByteArray esperado = doSat;
    // Only the Id attribute matches this pattern. The URI value begins with # before CFe, so the
    // replacement leaves it alone, as the writer must.
    esperado.replace("Id=\"CFe", "Id=\"");
    EXPECT_EQ(c.GerarXML(false).toStdString(), esperado.toStdString());
}

// Unlike the device document above, an input form is merged: texts it lacks stay, ide numbers it
// lacks are zeroed, and its items and payments are appended to those already there. A caller that
// wants only the new sale has to clear the model first.
TEST(CFeR, AnInputFormLaidOverAModelThatWasNotCleared)
{
    TCFe venda;
    cfe_teste::PreencheVenda(venda);
    const QByteArray entrada = venda.GerarXML(true);

    TCFe c;
    c.Emit.xNome = QStringLiteral("NOME MANTIDO");
    c.Emit.cRegTrib = RTRegimeNormal;
    c.ide.cUF = 35;
    c.ide.nCFe = 99;
    c.Det.Add().Prod.xProd = QStringLiteral("JA ESTAVA");
    c.Pagto.Add().vMP = M("3");
    c.SetXMLString(entrada);
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("NOME MANTIDO"));  // the input form has no name
    EXPECT_EQ(c.Emit.cRegTrib, RTRegimeNormal);              // nor the regime
    EXPECT_EQ(c.Emit.IE, QStringLiteral("111111111111"));
    EXPECT_EQ(c.ide.cUF, 0);  // the ide numbers it lacks become 0
    EXPECT_EQ(c.ide.nCFe, 0);
    EXPECT_EQ(c.ide.numeroCaixa, 1);
    // The versao lookup finds versaoDadosEnt.
    EXPECT_EQ(c.infCFe.versao, 0.07);
    // One item was there and the form brings four.
    ASSERT_EQ(c.Det.Count(), 5);
    EXPECT_EQ(c.Det.Items(0).Prod.xProd, QStringLiteral("JA ESTAVA"));
    EXPECT_EQ(c.Det.Items(1).Prod.xProd, QStringLiteral("REFRIGERANTE LATA"));
    // nItem is the number read from the text, not the position: the fifth item of the list is item
    // 4 of its sale.
    EXPECT_EQ(c.Det.Items(4).nItem, 4);
    ASSERT_EQ(c.Pagto.Count(), 3);
    // Index 2 is the sale's second payment, because the payment of 3 that was already there keeps
    // index 0.
    EXPECT_EQ(c.Pagto.Items(2).vMP, M("81.44"));
}

// A small CF-e text around items and payments given as they stand.
QByteArray Texto(const QString& meio, const QString& aspas = QStringLiteral("\""))
{
    // versao is 0.08 so that the CEST written by Det is read. With 0.07 the reader leaves that
    // field empty.
    return (QStringLiteral("<CFe><infCFe versao=%1%2%1 versaoDadosEnt=%10.07%1><ide><nserieSAT>1</nserieSAT></ide>").arg(aspas, QStringLiteral("0.08")) +
            meio + QStringLiteral("</infCFe></CFe>"))
        .toUtf8();
}

QString Det(int n, const QString& nome, const QString& aspas = QStringLiteral("\""))
{
    // Each arg() call fills the lowest marker left, so the quote goes into both places of %1 at
    // once, then the number, then the name. The name is not escaped and must hold neither markup
    // nor a percent sign followed by a digit.
    return QStringLiteral("<det nItem=%1%2%1><prod><xProd>%3</xProd><CEST>1234567</CEST></prod></det>").arg(aspas).arg(n).arg(nome);
}

TEST(CFeR, ItemsAndPaymentsAsTheyStandInTheText)
{
    {
        SCOPED_TRACE("numbers 1, 3, 2 keep their numbers and their order; a repeated item is read twice");
        TCFe c;
        c.SetXMLString(Texto(Det(1, "A") + Det(3, "C") + Det(2, "B") + Det(2, "B") + QStringLiteral("<total><vCFe>9.99</vCFe></total>")));
        // An ASSERT, since the loop below indexes four items and must not run on a shorter list.
        ASSERT_EQ(c.Det.Count(), 4);
        const int numeros[] = {1, 3, 2, 2};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Det.Items(i).nItem, numeros[i]);
        EXPECT_EQ(c.Det.Items(1).Prod.xProd, QStringLiteral("C"));
        EXPECT_EQ(c.Det.Items(3).Prod.xProd, QStringLiteral("B"));
        EXPECT_EQ(c.Det.Items(0).Prod.CEST, QStringLiteral("1234567"));  // versao 0.08
        EXPECT_EQ(c.Total.vCFe, M("9.99"));
    }
    {
        SCOPED_TRACE("single quotes throughout");
        TCFe c;
        c.SetXMLString(Texto(Det(5, "X", QStringLiteral("'")), QStringLiteral("'")));
        ASSERT_EQ(c.Det.Count(), 1);
        EXPECT_EQ(c.Det.Items(0).nItem, 5);
        EXPECT_EQ(c.Det.Items(0).Prod.xProd, QStringLiteral("X"));
    }
    {
        SCOPED_TRACE("no total: the totals as they were; a payment outside pgto is read; ISSQN totals apart");
        TCFe c;
        c.Total.vCFe = M("5");
        const QString texto = QStringLiteral(
            "<CFe><infCFe versao=\"0.07\"><pgto><MP><cMP>04</cMP><vMP>10.00</vMP></MP><vTroco>0.50</vTroco></pgto>"
            "<infAdic><infCpl>A &amp; B</infCpl><MP><cMP>99</cMP><vMP>1.00</vMP></MP></infAdic></infCFe></CFe>");
        c.SetXMLString(texto.toUtf8());
        EXPECT_EQ(c.Total.vCFe, M("5"));
        // One payment stands in pgto and the other inside infAdic. Both are taken, in the order of
        // the text.
        ASSERT_EQ(c.Pagto.Count(), 2);
        EXPECT_EQ(c.Pagto.Items(0).cMP, mpCartaodeDebito);
        EXPECT_EQ(c.Pagto.Items(1).cMP, mpOutros);
        EXPECT_EQ(c.Pagto.vTroco, M("0.5"));
        EXPECT_EQ(c.InfAdic.infCpl, QStringLiteral("A & B"));

        // The same model is read into again. The four amounts differ, so a value stored in a
        // neighbouring field would show.
        c.SetXMLString(QByteArray("<CFe><infCFe><total><ISSQNtot><vPIS>1.00</vPIS><vCOFINS>2.00</vCOFINS><vPISST>3.00</vPISST>"
                                  "<vCOFINSST>4.00</vCOFINSST></ISSQNtot></total></infCFe></CFe>"));
        EXPECT_EQ(c.Total.ISSQNtot.vPIS, M("1"));
        EXPECT_EQ(c.Total.ISSQNtot.vCOFINS, M("2"));
        EXPECT_EQ(c.Total.ISSQNtot.vPISST, M("3"));
        EXPECT_EQ(c.Total.ISSQNtot.vCOFINSST, M("4"));
    }
    {
        SCOPED_TRACE("CEST is read by versao, not by the input version");
        TCFe c;
        c.SetXMLString(QByteArray("<CFe><infCFe versao=\"0.07\" versaoDadosEnt=\"0.08\">") + Det(1, "A").toUtf8() + "</infCFe></CFe>");
        ASSERT_EQ(c.Det.Count(), 1);
        EXPECT_TRUE(c.Det.Items(0).Prod.CEST.isEmpty());
    }
    {
        SCOPED_TRACE("an item number that is no number");
        TCFe c;
        // A number that is present but unreadable raises an error, whereas an absent ide number
        // quietly becomes 0.
        EXPECT_THROW(c.SetXMLString(Texto(QStringLiteral("<det nItem=\"um\"><prod></prod></det>"))), EConvertError);
    }
}

}  // namespace test_cfe
