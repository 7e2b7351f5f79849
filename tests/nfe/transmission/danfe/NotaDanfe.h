// Notes, events and helpers shared by the DANFE tests.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "nfe/model/DocumentoNFe.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

// Builds the sample notes the DANFE tests print and reads the printed PDFs back through
// command-line tools. PreencherNota makes the basic note, and PreencherNotaCheia widens that same
// note, so it goes second: it puts taxes on the items already there and replaces the environment
// and totals. For checks, TextoPdf and CodigoDeBarrasPdf pass a PDF through Rodar and return what
// the tools print, while ProgramaDisponivel tells beforehand whether a tool can be found. The key
// below agrees with PreencherNota's defaults: June 2018, the issuer's CNPJ, model 55, series 1 and
// number 123.
inline const QString kChave = QStringLiteral("35180612345678000195550010000001231000001234");

// An authorised note (cStat 100) of the given number of items.
inline void PreencherNota(TNFe& n, int itens, const QString& chave = kChave, int nNF = 123)
{
    // The key and nNF are separate parameters and neither is derived from the other, so a caller
    // that changes one passes a matching value for the other.
    n.infNFe.ID = QStringLiteral("NFe") + chave;
    n.Ide.modelo = 55;
    n.Ide.serie = 1;
    n.Ide.nNF = nNF;
    n.Ide.dEmi = TDateTime(QDate(2018, 6, 15), QTime(10, 30, 0));
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teNormal;
    n.Ide.tpAmb = taProducao;
    n.Emit.CNPJCPF = QStringLiteral("12345678000195");
    n.Emit.xNome = QStringLiteral("Festa Alegre Buffet Ltda");
    n.Emit.xFant = QStringLiteral("Festa Alegre");
    n.Emit.IE = QStringLiteral("123456789110");
    n.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    n.Emit.EnderEmit.nro = QStringLiteral("100");
    n.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
    n.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
    n.Emit.EnderEmit.UF = QStringLiteral("SP");
    // An integer cannot hold the leading zero of 01310-100, and a literal written with that zero
    // would be octal.
    n.Emit.EnderEmit.CEP = 1310100;
    n.Emit.EnderEmit.fone = QStringLiteral("1133334444");
    n.Dest.CNPJCPF = QStringLiteral("52998224725");
    n.Dest.xNome = QStringLiteral("Maria da Silva");
    n.Dest.EnderDest.xLgr = QStringLiteral("Avenida Brasil");
    n.Dest.EnderDest.nro = QStringLiteral("0");
    n.Dest.EnderDest.xMun = QStringLiteral("Campinas");
    n.Dest.EnderDest.UF = QStringLiteral("SP");
    // Items are appended, so the note should arrive without any. Each is 2 units at 10.50, hence
    // 21.00, and the totals below multiply by `itens`: three items give vNF 63.00 and vTotTrib
    // 12.60.
    for (int i = 0; i < itens; ++i) {
        auto& p = n.Det.Add().Prod;
        p.cProd = QStringLiteral("P%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        p.xProd = QStringLiteral("Produto %1").arg(i + 1);
        p.uCom = QStringLiteral("UN");
        p.qCom = Money::fromDouble(2);
        p.vUnCom = 10.5;
        p.vProd = Money::fromDouble(21);
    }
    n.Total.ICMSTot.vNF = Money::fromDouble(21.0 * itens);
    n.Total.ICMSTot.vTotTrib = Money::fromDouble(4.2 * itens);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = QStringLiteral("135180000012345");
    n.procNFe.dhRecbto = TDateTime(QDate(2018, 6, 15), QTime(10, 31, 5));
}

// Looks the name up in the executable search path without running it.
inline bool ProgramaDisponivel(const QString& programa)
{
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

// A note that fills every block with wide values, in homologation.
inline void PreencherNotaCheia(TNFe& n)
{
    // Overrides the production environment set by PreencherNota; calling that one afterwards would
    // put production back.
    n.Ide.tpAmb = taHomologacao;
    n.Dest.IE = QStringLiteral("123456789119");
    n.Dest.EnderDest.xBairro = QStringLiteral("Jardim das Palmeiras");
    n.Dest.EnderDest.CEP = 13010100;
    n.Dest.EnderDest.fone = QStringLiteral("19988887777");
    auto& t = n.Transp;
    t.modFrete = mfContaEmitente;
    t.Transporta.xNome = QStringLiteral("Transportes Rapidos do Interior Ltda");
    t.Transporta.CNPJCPF = QStringLiteral("11222333000181");
    t.Transporta.xEnder = QStringLiteral("Rodovia Anhanguera km 100");
    t.Transporta.xMun = QStringLiteral("Campinas");
    t.Transporta.UF = QStringLiteral("SP");
    t.Transporta.IE = QStringLiteral("123456789119");
    t.veicTransp.placa = QStringLiteral("ABC1D23");
    t.veicTransp.UF = QStringLiteral("SP");
    t.veicTransp.RNTC = QStringLiteral("12345678");
    // The two volumes differ only in quantity, 1200 and 1201, so each can be told apart in print.
    for (int i = 0; i < 2; ++i) {
        auto& v = t.Vol.Add();
        v.qVol = 1200 + i;
        v.esp = QStringLiteral("CAIXA");
        v.marca = QStringLiteral("FESTA");
        v.nVol = QStringLiteral("1-1200");
        v.pesoB = Money::fromDouble(123456.789);
        v.pesoL = Money::fromDouble(120456.789);
    }
    auto& tot = n.Total.ICMSTot;
    // These totals are chosen for their width and are not sums of the items; vNF replaces the
    // value PreencherNota computed.
    tot.vBC = tot.vBCST = tot.vProd = tot.vNF = Money::fromDouble(123456.78);
    tot.vICMS = tot.vST = tot.vIPI = tot.vFrete = tot.vSeg = tot.vDesc = tot.vOutro = Money::fromDouble(12345.67);
    // Only items already in the note get taxes; on a note without items this loop does nothing.
    for (int i = 0; i < n.Det.Count(); ++i) {
        auto& imp = n.Det.Items(i).Imposto;
        imp.ICMS.vBC = Money::fromDouble(1234.56);
        imp.ICMS.vICMS = Money::fromDouble(222.22);
        imp.ICMS.pICMS = Money::fromDouble(18);
        imp.IPI.vIPI = Money::fromDouble(123.45);
        imp.IPI.pIPI = Money::fromDouble(10);
    }
    // Numbers run from 001 to 005. Due dates advance by 30 days, not by calendar month: 1 July, 31
    // July, 30 August, 29 September and 29 October 2018.
    for (int i = 0; i < 5; ++i) {
        auto& d = n.Cobr.Dup.Add();
        d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.dVenc = TDateTime(QDate(2018, 7, 1).addDays(30 * i));
        d.vDup = Money::fromDouble(24691.35);
    }
    n.InfAdic.infCpl = QStringLiteral("Pedido 4711; entrega no salao de festas; conferir os volumes na chegada");
}

// Waits up to 60 seconds and returns standard output only. The exit code is not looked at, and a
// program that cannot start yields an empty string. Arguments go as a list without a shell, so
// paths with spaces need no quoting.
inline QString Rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The final "-" sends the text to standard output, which is what Rodar returns; with a file name
// there the result would be empty.
inline QString TextoPdf(const QString& pdf)
{
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

// The bar codes zbarimg reads on the first page of a PDF.
inline QString CodigoDeBarrasPdf(const QString& pdf, const QString& pasta)
{
    // No extension here: pdftoppm adds ".png" itself, and -singlefile keeps it from adding a page
    // number, so the name given to zbarimg below is exact.
    const QString png = pasta + QStringLiteral("/pagina");
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png});
    // --raw leaves out the symbology prefix, and the trim drops the line break after the last
    // code, so one code compares directly with the expected digits.
    return Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
        .trimmed();
}
