// A CF-e sale that holds one of each kind the writer treats apart: a Simples Nacional product
// (CSOSN 102, PIS and COFINS 49), a fuel item, an item with PIS in the quantity form, a
// service with ISSQN, cash and card payments, a subtotal discount and a taxpayer's text with
// a double blank and a ";".
#pragma once

#include <QDate>
#include <QTime>

#include "sat/CFe.h"

namespace cfe_teste {

// Builds an amount from decimal text with a point, so that values such as 61.94 are given exactly
// and not by way of a binary double.
inline Money M(const char* v)
{
    return Money::parse(QString::fromLatin1(v));
}

// Fills c with a sale whose amounts agree with each other, so a change to one item has to be
// carried into the totals and payments below. Items, payments and notes are added without clearing
// the lists first; c should come in with none.
inline void PreencheVenda(TCFe& c)
{
    using namespace CFe;
    c.infCFe.versao = 0.07;
    c.infCFe.versaoDadosEnt = 0.07;
    c.infCFe.versaoSB = 10000;
    // Made up of values set here: 35 from cUF, 1508 for August 2015, the CNPJ digits, model 59,
    // nserieSAT 900004019, nCFe as 000168, cNF 123456 and cDV 1. Tests compare and build file
    // names from this key, so these fields change together.
    c.infCFe.ID = QStringLiteral("35150811222333000181599000040190001681234561");
    c.ide.cUF = 35;
    c.ide.cNF = 123456;
    c.ide.modelo = 59;
    c.ide.nserieSAT = 900004019;
    c.ide.nCFe = 168;
    c.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(13, 45, 12));
    c.ide.cDV = 1;
    c.ide.tpAmb = taHomologacao;
    // Punctuated here and bare in Emit, as CFOP is 5.102 in one item and 5656 in another, so that
    // both forms pass through the writer.
    c.ide.CNPJ = QStringLiteral("11.222.333/0001-81");
    c.ide.signAC = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    c.ide.assinaturaQRCODE = QString(344, u'Q');
    c.ide.numeroCaixa = 1;

    c.Emit.CNPJ = QStringLiteral("12345678000195");
    c.Emit.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    c.Emit.xFant = QStringLiteral("ALEGRIA");
    c.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    c.Emit.EnderEmit.nro = QStringLiteral("7");
    c.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    c.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    c.Emit.EnderEmit.CEP = 1001000;
    c.Emit.IE = QStringLiteral("111.111.111.111");
    c.Emit.IM = QStringLiteral("123123");
    c.Emit.cRegTrib = RTSimplesNacional;
    c.Emit.cRegTribISSQN = RTISSMEEPP;
    c.Emit.indRatISSQN = irNao;

    c.Dest.CNPJCPF = QStringLiteral("111.444.777-35");
    c.Dest.xNome = QStringLiteral("MARIA DA SILVA");

    TDetCollectionItem& a = c.Det.Add();
    a.nItem = 1;
    a.Prod.cProd = QStringLiteral("001");
    a.Prod.cEAN = QStringLiteral("7891234567895");
    a.Prod.xProd = QStringLiteral("REFRIGERANTE LATA");
    a.Prod.NCM = QStringLiteral("22021000");
    a.Prod.CFOP = QStringLiteral("5.102");
    a.Prod.uCom = QStringLiteral("UN");
    a.Prod.qCom = M("2");
    a.Prod.vUnCom = 4.5;
    a.Prod.vProd = M("9");
    a.Prod.vItem = M("9");
    a.Imposto.vItem12741 = M("1.23");
    a.Imposto.ICMS.orig = oeNacional;
    a.Imposto.ICMS.CSOSN = csosn102;
    a.Imposto.PIS.CST = pis49;
    a.Imposto.COFINS.CST = cof49;

    TDetCollectionItem& b = c.Det.Add();
    b.nItem = 2;
    b.Prod.cProd = QStringLiteral("GAS01");
    b.Prod.xProd = QStringLiteral("GASOLINA COMUM");
    b.Prod.NCM = QStringLiteral("27101259");
    b.Prod.CFOP = QStringLiteral("5656");
    b.Prod.uCom = QStringLiteral("L");
    b.Prod.EhCombustivel = true;
    b.Prod.qCom = M("10.5");
    b.Prod.vUnCom = 5.899;
    // 10.5 x 5.899 = 61.9395, rounded to 61.94.
    b.Prod.vProd = M("61.94");
    b.Prod.vItem = M("61.94");
    b.Imposto.ICMS.CSOSN = csosn500;
    b.Imposto.PIS.CST = pis01;
    b.Imposto.PIS.vBC = M("61.94");
    // PIS and COFINS rates are fractions: 61.94 x 0.0165 gives 1.02 and 61.94 x 0.076 gives 4.71.
    // The ICMS and ISSQN rates further down are percentages, 18 and 5.
    b.Imposto.PIS.pPIS = M("0.0165");
    b.Imposto.PIS.vPIS = M("1.02");
    b.Imposto.COFINS.CST = cof01;
    b.Imposto.COFINS.vBC = M("61.94");
    b.Imposto.COFINS.pCOFINS = M("0.076");
    b.Imposto.COFINS.vCOFINS = M("4.71");

    TDetCollectionItem& d = c.Det.Add();
    d.nItem = 3;
    d.Prod.cProd = QStringLiteral("003");
    d.Prod.xProd = QStringLiteral("BOLO DE CHOCOLATE");
    d.Prod.CFOP = QStringLiteral("5102");
    d.Prod.uCom = QStringLiteral("KG");
    d.Prod.qCom = M("1");
    d.Prod.vUnCom = 10;
    d.Prod.vProd = M("10");
    d.Prod.vDesc = M("0.5");
    // 10 less the item's own discount of 0.5. The subtotal discount of 1 is kept apart in vRatDesc
    // and does not lower this value.
    d.Prod.vItem = M("9.5");
    d.Prod.vRatDesc = M("1");
    d.Imposto.ICMS.CSOSN = csosn900;
    d.Imposto.ICMS.pICMS = M("18");
    d.Imposto.ICMS.vICMS = M("1.71");
    d.Imposto.PIS.CST = pis99;
    // The quantity form: 10 units at 0.5 each give 5, with no vBC or pPIS set.
    d.Imposto.PIS.qBCProd = M("10");
    d.Imposto.PIS.vAliqProd = M("0.5");
    d.Imposto.PIS.vPIS = M("5");
    d.Imposto.COFINS.CST = cof99;
    d.Imposto.COFINS.vBC = M("9.5");
    d.Imposto.COFINS.pCOFINS = M("0.03");
    d.Imposto.COFINS.vCOFINS = M("0.29");
    d.infAdProd = QStringLiteral("SEM GLUTEN");

    TDetCollectionItem& s = c.Det.Add();
    s.nItem = 4;
    s.Prod.cProd = QStringLiteral("SRV");
    s.Prod.xProd = QStringLiteral("DECORACAO DA FESTA");
    s.Prod.CFOP = QStringLiteral("5933");
    s.Prod.uCom = QStringLiteral("UN");
    s.Prod.qCom = M("1");
    s.Prod.vUnCom = 50;
    s.Prod.vProd = M("50");
    s.Prod.vItem = M("50");
    s.Imposto.ISSQN.cNatOp = 1;
    s.Imposto.ISSQN.vBC = M("50");
    s.Imposto.ISSQN.vAliq = M("5");
    s.Imposto.ISSQN.vISSQN = M("2.5");
    s.Imposto.ISSQN.cMunFG = 3550308;
    s.Imposto.ISSQN.cListServ = QStringLiteral("01.01");
    s.Imposto.ISSQN.indIncFisc = iiNao;
    s.Imposto.PIS.CST = pis49;
    s.Imposto.COFINS.CST = cof49;

    c.Total.ICMSTot.vICMS = M("1.71");
    // Goods only: 9 + 61.94 + 10 = 80.94. The service of 50 is counted in ISSQNtot instead.
    c.Total.ICMSTot.vProd = M("80.94");
    c.Total.ICMSTot.vDesc = M("0.5");
    // PIS is 1.02 + 5 and COFINS 4.71 + 0.29; items with CST 49 add nothing.
    c.Total.ICMSTot.vPIS = M("6.02");
    c.Total.ICMSTot.vCOFINS = M("5");
    // The vItem values 9 + 61.94 + 9.5 + 50 make 130.44, less the subtotal discount of 1.
    c.Total.vCFe = M("129.44");
    c.Total.ISSQNtot.vBC = M("50");
    c.Total.ISSQNtot.vISS = M("2.5");
    c.Total.DescAcrEntr.vDescSubtot = M("1");
    c.Total.vCFeLei12741 = M("5");

    TMPCollectionItem& dinheiro = c.Pagto.Add();
    dinheiro.cMP = mpDinheiro;
    dinheiro.vMP = M("50");
    TMPCollectionItem& cartao = c.Pagto.Add();
    cartao.cMP = mpCartaodeCredito;
    cartao.vMP = M("81.44");
    cartao.cAdmC = 999;
    // 50 in cash and 81.44 by card make 131.44, which is 2 more than the total of 129.44.
    c.Pagto.vTroco = M("2");

    c.InfAdic.infCpl = QStringLiteral("Obrigado  pela preferencia;volte sempre");
    TobsFiscoCollectionItem& o = c.InfAdic.obsFisco.Add();
    o.xCampo = QStringLiteral("xCampo1");
    o.xTexto = QStringLiteral("texto1");
}

}  // namespace cfe_teste
