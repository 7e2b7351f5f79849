/*
 * Turns the chosen CF-e into tagged text lines, collected in FLinhas, and sends them to the linked
 * printer. The print operations first call the base, which sets CFe() and CFeCanc(), then check
 * the printer, run the Gerar steps in paper order and finish with ImprimeLinhas. GerarCabecalho
 * has to be the first step, as it empties the list. Amounts are aligned by counting characters, so
 * the widths follow the printer's fonts. GerarImpressaoFiscalMFe runs the steps of the complete
 * sale without a printer and returns plain text.
 */
#include "sat/componente/ZUZuSATExtratoESCPOS.h"

#include <QRegularExpression>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/ZUZuTexto.h"
#include "sat/ZUZuSATClass.h"
#include "sat/componente/ZUZuSAT.h"

namespace {

enum { kNormal, kCondensada, kExpandida };

// Amounts always in Brazilian notation, whatever the process locale.
QString Valor(const Money& v, const QString& mascara = QStringLiteral(",0.00"))
{
    // The mask may begin with a sign, as in "-,0.00": callers pass a positive discount and the
    // mask writes the minus, so 1.5 prints as -1,50.
    return FormatCurr(mascara, v, FormatSettings::ptBR());
}

QString ValorF(double v, const QString& mascara)
{
    // An empty mask setting means two decimals and is replaced before FormatFloat gets it.
    return FormatFloat(mascara.isEmpty() ? QStringLiteral(",0.00") : mascara, v, FormatSettings::ptBR());
}

QString DataHora(TDateTime v)
{
    return FormatDateTime(QStringLiteral("DD/MM/YYYY hh:nn:ss"), v, FormatSettings::ptBR());
}

QString Zeros(int v, int largura)
{
    // Pads on the left, so Zeros(7, 3) gives 007. The true argument also cuts a longer number to
    // its first largura digits, which keeps the width fixed.
    return QString::number(v).rightJustified(largura, QLatin1Char('0'), true);
}

}  // namespace

void TZUZuSATExtratoESCPOS::ChecaPosPrinter()
{
    // Tested before any line is collected, so ImprimeLinhas can use FPosPrinter without testing it
    // again.
    if (!FPosPrinter)
        throw EKorva(QStringLiteral("Componente PosPrinter não associado"));
    FPosPrinter->Ativar();
}

int TZUZuSATExtratoESCPOS::Colunas(int qual) const
{
    // The widths are read at each call and not kept, so a change in the printer's settings counts
    // from the next line built.
    const TZUZuPosPrinter& p = FPosPrinter ? *FPosPrinter : FSemImpressora;
    switch (qual) {
    case kCondensada:
        return p.ColunasFonteCondensada;
    case kExpandida:
        return p.ColunasFonteExpandida;
    default:
        return p.ColunasFonteNormal;
    }
}

// Columns in texto are separated by '|'. A negative largura means the condensed width, right for
// lines under <c>; a line in another font has to pass its own width, as GerarTotais does.
QString TZUZuSATExtratoESCPOS::Spread(const QString& texto, int largura) const
{
    return ZUZuTexto::TextoEmColunas(texto, largura < 0 ? Colunas(kCondensada) : largura);
}

void TZUZuSATExtratoESCPOS::GerarCabecalho(bool cancelamento)
{
    const TCFe& c = *CFe();
    // Drops what a receipt that failed between collecting and sending may have left, so two
    // receipts cannot run together.
    FLinhas.clear();
    FLinhas << QStringLiteral("</zera></ce></logo>");
    FLinhas << QStringLiteral("<n>") + c.Emit.xFant + QStringLiteral("</n>");
    FLinhas << QStringLiteral("<c>") + c.Emit.xNome;
    const auto& e = c.Emit.EnderEmit;
    // Wrapped to the condensed width because the <c> opened with the company name has not been
    // closed.
    FLinhas << ZUZuTexto::QuebrarLinhas(e.xLgr.trimmed() + QLatin1Char(' ') + e.nro.trimmed() + QLatin1Char(' ')
                                            + e.xCpl.trimmed() + QLatin1Char(' ') + e.xBairro.trimmed() + QLatin1Char('-')
                                            + e.xMun.trimmed() + QLatin1Char('-') + ZUZuTexto::FormatarCEP(QString::number(e.CEP)),
                                        Colunas(kCondensada));
    QString cnpj = QStringLiteral("</ce><c>CNPJ:") + ZUZuTexto::FormatarCNPJ(c.Emit.CNPJ) + QStringLiteral(" IE:") + c.Emit.IE.trimmed();
    if (!c.Emit.IM.trimmed().isEmpty() && c.Emit.IM.trimmed() != QLatin1String("0"))
        cnpj += QStringLiteral(" IM:") + c.Emit.IM.trimmed();
    FLinhas << cnpj;
    FLinhas << QStringLiteral("</linha_simples>");
    // In the test environment the number is replaced by 000000 and three rows of '>' fill the
    // normal width. qMax keeps a negative column setting from becoming a string length.
    if (c.ide.tpAmb == taHomologacao) {
        FLinhas << QStringLiteral("</fn></ce><n>Extrato No. 000000") << QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT</n>")
                << QStringLiteral(" ") << QStringLiteral(" = T E S T E =") << QStringLiteral(" ");
        for (int i = 0; i < 3; ++i)
            FLinhas << QString(qMax(0, Colunas(kNormal)), QLatin1Char('>'));
    } else {
        // A cancellation shows the number of its own document, not that of the sale it cancels, so
        // CFeCanc() must be set; 123 prints as 000123.
        const int numero = cancelamento ? CFeCanc()->ide.nCFe : c.ide.nCFe;
        FLinhas << QStringLiteral("</fn></ce><n>Extrato No. ") + Zeros(numero, 6)
                << QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT</n>");
    }
    const QString doc = c.Dest.CNPJCPF.trimmed();
    // With no consumer document the line says so, unless ImprimeCPFNaoInformado is off. The name
    // below has its own test and prints in either case.
    if (!doc.isEmpty() || ImprimeCPFNaoInformado) {
        FLinhas << QStringLiteral("</linha_simples>");
        FLinhas << QStringLiteral("</ae><c>CPF/CNPJ do Consumidor: ")
                       + (doc.isEmpty() ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO") : ZUZuTexto::FormatarCNPJouCPF(doc));
    }
    if (!c.Dest.xNome.trimmed().isEmpty())
        FLinhas << QStringLiteral("Razão Social/Nome: ") + c.Dest.xNome;
}

void TZUZuSATExtratoESCPOS::GerarItens()
{
    const TCFe& c = *CFe();
    FLinhas << QStringLiteral("</ae><c></linha_simples>");
    FLinhas << Spread(QStringLiteral("#|COD|DESC|QTD|UN|VL UN R$|(VLTR R$)*|VL ITEM R$"));
    FLinhas << QStringLiteral("</linha_simples>");
    const int largura = Colunas(kCondensada);
    for (int i = 0; i < c.Det.Count(); ++i) {
        const auto& d = c.Det.Items(i);
        const auto& p = d.Prod;
        const QString numero = Zeros(d.nItem, 3);
        // The EAN needs both the option and a non-blank value; otherwise cProd prints.
        const QString codigo = !p.cEAN.trimmed().isEmpty() && UsaCodigoEanImpressao ? p.cEAN.trimmed() : p.cProd.trimmed();
        const QString descricao = p.xProd.trimmed();
        const QString unidade = p.uCom.trimmed();
        const QString quantidade = FormatQuantidade(p.qCom.toDouble(), false);
        const QString unitario = ValorF(p.vUnCom, p.EhCombustivel ? QStringLiteral(",0.000") : Mask_vUnCom);
        // Also the separator in front of the item's value, so without tax it is one blank and not
        // empty.
        const QString tributos = d.Imposto.vItem12741 > Money()
                                     ? QStringLiteral(" (") + Valor(d.Imposto.vItem12741) + QStringLiteral(") ")
                                     : QStringLiteral(" ");
        const QString valor = Valor(p.vProd);
        if (ImprimeEmUmaLinha) {
            QString linha = numero + QLatin1Char(' ') + codigo + QLatin1Char(' ') + QStringLiteral("[DesProd] ") + quantidade
                            + QLatin1Char(' ') + unidade + QStringLiteral(" X ") + unitario + tributos + valor;
            // The placeholder [DesProd] has 9 characters, so adding 9 gives the room for the
            // description. "001 789 [DesProd] 2 UN X 5,000 10,00" has 36 characters; on 64 columns
            // n is 37, and the other 27 plus a description cut or padded to 37 fill the line
            // exactly. With n at zero or below the description is left out.
            const int n = largura - int(linha.size()) + 9;
            linha.replace(QStringLiteral("[DesProd]"), n > 0 ? descricao.left(n).leftJustified(n, QLatin1Char(' ')) : QString());
            FLinhas << QStringLiteral("</ae><c>") + linha;
        } else {
            FLinhas << QStringLiteral("</ae><c>") + numero + QLatin1Char(' ') + codigo + QLatin1Char(' ') + descricao;
            // Padding to 15, 6 and 13 lines up quantity, unit and price from item to item; the '|'
            // puts tax and value in the right-hand column.
            FLinhas << QStringLiteral("</ae><c>")
                           + Spread(quantidade.leftJustified(15, QLatin1Char(' ')) + QLatin1Char(' ')
                                    + unidade.leftJustified(6, QLatin1Char(' ')) + QStringLiteral(" X ")
                                    + unitario.leftJustified(13, QLatin1Char(' ')) + QLatin1Char('|') + tributos + valor);
        }
        if (ImprimeDescAcrescItem) {
            // Carried from the discount to the surcharge, so the second line is net of both: 10,00
            // less 1,00 shows 9,00, and 0,50 more shows 9,50.
            Money liquido = p.vProd;
            if (p.vDesc > Money()) {
                liquido = p.vProd - p.vDesc;
                FLinhas << QStringLiteral("</ae><c>")
                               + Spread(QStringLiteral("desconto ") + Valor(p.vDesc, QStringLiteral("-,0.00")).rightJustified(15, QLatin1Char(' '))
                                        + QLatin1Char('|') + Valor(liquido));
            }
            if (p.vOutro > Money()) {
                liquido = liquido + p.vOutro;
                FLinhas << QStringLiteral("</ae><c>")
                               + Spread(QStringLiteral("acréscimo ") + Valor(p.vOutro, QStringLiteral("+,0.00")).rightJustified(15, QLatin1Char(' '))
                                        + QLatin1Char('|') + Valor(liquido));
            }
        }
        // Does not depend on ImprimeDescAcrescItem.
        if (d.Imposto.ISSQN.vDeducISSQN > Money()) {
            FLinhas << Spread(QStringLiteral("Dedução para ISSQN|") + Valor(d.Imposto.ISSQN.vDeducISSQN, QStringLiteral("-,0.00")));
            FLinhas << Spread(QStringLiteral("Base de cálculo ISSQN|") + Valor(d.Imposto.ISSQN.vBC));
        }
    }
}

void TZUZuSATExtratoESCPOS::GerarTotais(bool resumido)
{
    const TCFe& c = *CFe();
    if (!resumido) {
        const TSubtotais t = CalcularSubtotais(c);
        const Money& descontos = t.Descontos;
        const Money& acrescimos = t.Acrescimos;
        // Without discounts or surcharges the subtotal would only repeat the total. With them the
        // sum can be followed: 100,00 less 5,00 plus 2,00 gives 97,00.
        if (descontos > Money() || acrescimos > Money())
            FLinhas << QStringLiteral("<c>") + Spread(QStringLiteral("Subtotal|") + Valor(t.Subtotal));
        if (descontos > Money())
            FLinhas << QStringLiteral("<c>") + Spread(QStringLiteral("Descontos|") + Valor(descontos, QStringLiteral("-,0.00")));
        if (acrescimos > Money())
            FLinhas << QStringLiteral("<c>") + Spread(QStringLiteral("Acréscimos|") + Valor(acrescimos, QStringLiteral("+,0.00")));
    }
    // The value is the document's own vCFe, not a sum made here. Inside <e> the line has to be
    // spread over the expanded columns, not the condensed ones.
    FLinhas << QStringLiteral("</ae></fn><e>") + Spread(QStringLiteral("TOTAL R$|") + Valor(c.Total.vCFe), Colunas(kExpandida))
                   + QStringLiteral("</e>");
}

void TZUZuSATExtratoESCPOS::GerarPagamentos()
{
    const TCFe& c = *CFe();
    for (int i = 0; i < c.Pagto.Count(); ++i)
        FLinhas << QStringLiteral("<c>") + Spread(CodigoMPToDescStr(c.Pagto.Items(i).cMP) + QLatin1Char('|') + Valor(c.Pagto.Items(i).vMP));
    if (c.Pagto.vTroco > Money())
        FLinhas << QStringLiteral("<c>") + Spread(QStringLiteral("Troco R$|") + Valor(c.Pagto.vTroco));
}

void TZUZuSATExtratoESCPOS::GerarObsFisco()
{
    const TCFe& c = *CFe();
    const bool simples = c.Emit.cRegTrib == RTSimplesNacional;
    if (c.InfAdic.obsFisco.Count() > 0 || simples)
        FLinhas << QStringLiteral("<c> ");
    if (simples)
        FLinhas << QStringLiteral("<c>ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
    for (int i = 0; i < c.InfAdic.obsFisco.Count(); ++i)
        FLinhas << QStringLiteral("<c>") + c.InfAdic.obsFisco.Items(i).xCampo + QLatin1Char('-') + c.InfAdic.obsFisco.Items(i).xTexto;
}

void TZUZuSATExtratoESCPOS::GerarDadosEntrega()
{
    const auto& e = CFe()->Entrega;
    // One non-blank field is enough to print the block; the join without separator exists for the
    // emptiness test alone.
    const QStringList campos = {e.xLgr.trimmed(), e.nro.trimmed(), e.xCpl.trimmed(), e.xBairro.trimmed(), e.xMun.trimmed()};
    if (campos.join(QString()).isEmpty())
        return;
    FLinhas << QStringLiteral("</fn></linha_simples>") << QStringLiteral("DADOS PARA ENTREGA")
            << QStringLiteral("<c>") + campos.join(QLatin1Char(' ')) << CFe()->Dest.xNome;
}

void TZUZuSATExtratoESCPOS::GerarObsContribuinte(bool resumido)
{
    const TCFe& c = *CFe();
    bool cabecalho = false;
    // Writes the heading before whichever note comes first and not again, so a receipt with
    // neither note has no heading.
    auto titulo = [&] {
        if (!cabecalho)
            FLinhas << QStringLiteral("</fn></linha_simples>") << QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE");
        cabecalho = true;
    };
    if (!c.InfAdic.infCpl.trimmed().isEmpty()) {
        titulo();
        FLinhas << QStringLiteral("<c>") + QString(c.InfAdic.infCpl).replace(QLatin1Char(';'), QLatin1Char('\n'));
    }
    if (ImprimeMsgOlhoNoImposto && c.Total.vCFeLei12741 > Money()) {
        titulo();
        if (!resumido)
            FLinhas << QStringLiteral("<c>*Valor aproximado dos tributos do item");
        // <n> is opened in the amount's column and closed at the start of the next line, so these
        // two lines must stay together and in this order.
        FLinhas << QStringLiteral("<c>")
                       + Spread(QStringLiteral("Valor aproximado dos tributos deste cupom R$ |<n>") + Valor(c.Total.vCFeLei12741));
        FLinhas << QStringLiteral("</n>(conforme Lei Fed. 12.741/2012)");
    }
}

// Prints the 44-digit key as one barcode or as two. rSim forces one and rNao two. rAuto picks one
// if the printer supports <code128c> and, when testaLargura is set, the key fits the normal
// columns less 2: 48 columns leave 46, enough for 44 digits, while 42 leave 40 and the key is
// split.
void TZUZuSATExtratoESCPOS::GerarBarras(const QString& chave, bool testaLargura)
{
    const bool semC = FPosPrinter && FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<code128c>"));
    const QString tag = semC ? QStringLiteral("code128") : QStringLiteral("code128c");
    const bool umaLinha = ImprimeChaveEmUmaLinha == rSim
                          || (ImprimeChaveEmUmaLinha == rAuto && !semC
                              && (!testaLargura || Colunas(kNormal) - 2 >= chave.size()));
    auto barra = [&](const QString& t) {
        return QStringLiteral("<") + tag + QLatin1Char('>') + t + QStringLiteral("</") + tag + QLatin1Char('>');
    };
    if (umaLinha) {
        FLinhas << barra(chave);
    } else {
        // Halves of 22 keep an even number of digits, which Code 128 set C needs because it
        // encodes them in pairs.
        FLinhas << barra(chave.mid(0, 22)) << barra(chave.mid(22, 22));
    }
}

void TZUZuSATExtratoESCPOS::GerarFimDeCupom(bool corta)
{
    FLinhas << QStringLiteral("</zera>");
    // Not cutting serves a part that goes on below, as the first half of a cancellation. A printer
    // with CortaPapel off gets </pular_linhas> in place of the cut.
    if (corta)
        FLinhas << ((FPosPrinter && FPosPrinter->CortaPapel) ? QStringLiteral("</corte_total>") : QStringLiteral("</pular_linhas>"));
}

namespace {

QString TextoChave(const QString& id, int largura)
{
    QString t = FormatarChaveAcesso(id);
    // A key too wide for the line gives up its separators and keeps the digits.
    if (t.size() > largura)
        t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return t;
}

}  // namespace

// Always identifies the sale, even for a cancellation; there the app message is left to
// GerarDadosCancelamento, so that it prints once, at the foot.
void TZUZuSATExtratoESCPOS::GerarRodape(bool corta, bool cancelamento)
{
    const TCFe& c = *CFe();
    FLinhas << QStringLiteral("</fn></linha_simples>");
    if (cancelamento)
        FLinhas << QStringLiteral("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>");
    const QString chave = TextoChave(c.infCFe.ID, Colunas(kCondensada));
    FLinhas << QStringLiteral("</ce>SAT No. <n>") + QString::number(c.ide.nserieSAT) + QStringLiteral("</n>");
    FLinhas << DataHora(c.ide.dhEmi);
    // When the printer writes the digits with the barcode, a text line with the key would repeat
    // them.
    if (!FPosPrinter || !FPosPrinter->ConfigBarras.MostrarCodigo)
        FLinhas << QStringLiteral("<c>") + chave + QStringLiteral("</fn>");
    GerarBarras(c.infCFe.ID, true);
    if (ImprimeQRCode)
        FLinhas << QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>")
                       + CalcularConteudoQRCode(c.infCFe.ID, c.ide.dhEmi, c.Total.vCFe.toDouble(), c.Dest.CNPJCPF,
                                                c.ide.assinaturaQRCODE)
                       + QStringLiteral("</qrcode>");
    if (!cancelamento) {
        if (!MsgAppQRCode.isEmpty())
            FLinhas << QStringLiteral("</ce><c>") + ZUZuTexto::QuebrarLinhas(MsgAppQRCode, Colunas(kCondensada));
        if (!SoftwareHouse.isEmpty() || !Site.isEmpty())
            FLinhas << QStringLiteral("</linha_simples>");
        if (!SoftwareHouse.isEmpty())
            FLinhas << QStringLiteral("</ce><c>") + SoftwareHouse;
        if (!Site.isEmpty())
            FLinhas << QStringLiteral("</ce><c>") + Site;
    }
    GerarFimDeCupom(corta);
}

// Second half of a cancellation, taken from CFeCanc() alone. It makes the cut that GerarRodape was
// told to leave out.
void TZUZuSATExtratoESCPOS::GerarDadosCancelamento()
{
    const TCFeCanc& k = *CFeCanc();
    FLinhas << QStringLiteral("</fn></linha_simples>");
    FLinhas << QStringLiteral("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>");
    FLinhas << QStringLiteral("</ce>SAT No. <n>") + QString::number(k.ide.nserieSAT) + QStringLiteral("</n>");
    FLinhas << DataHora(k.ide.dhEmi);
    const QString chave = TextoChave(k.infCFe.ID, Colunas(kCondensada));
    if (!FPosPrinter || !FPosPrinter->ConfigBarras.MostrarCodigo)
        FLinhas << QStringLiteral("<c>") + chave + QStringLiteral("</fn>");
    // No width test here: under rAuto, support for <code128c> is enough for a single barcode.
    GerarBarras(k.infCFe.ID, false);
    if (ImprimeQRCode)
        FLinhas << QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>")
                       + CalcularConteudoQRCode(k.infCFe.ID, k.ide.dhEmi, k.Total.vCFe.toDouble(), k.Dest.CNPJCPF,
                                                k.ide.assinaturaQRCODE)
                       + QStringLiteral("</qrcode>");
    if (!MsgAppQRCode.isEmpty())
        FLinhas << QStringLiteral("</ce><c>") + ZUZuTexto::QuebrarLinhas(MsgAppQRCode, Colunas(kCondensada));
    GerarFimDeCupom(true);
}

void TZUZuSATExtratoESCPOS::ImprimeLinhas()
{
    // The whole list is sent again for each copy, cut included. With NumCopias at zero or below
    // nothing is sent, but the list is still emptied.
    for (int i = 0; i < NumCopias; ++i) {
        FPosPrinter->Buffer << FLinhas;
        FPosPrinter->Imprimir(QString(), false, true, true, 1);
    }
    FLinhas.clear();
}

void TZUZuSATExtratoESCPOS::ImprimirExtrato(TCFe* ACFe)
{
    // Has to come first: the Gerar steps dereference CFe(), and an exception from the base ends
    // the method before the printer is activated.
    TZUZuSATExtratoClass::ImprimirExtrato(ACFe);
    ChecaPosPrinter();
    GerarCabecalho(false);
    GerarItens();
    GerarTotais(false);
    GerarPagamentos();
    GerarObsFisco();
    GerarDadosEntrega();
    GerarObsContribuinte(false);
    GerarRodape(true, false);
    ImprimeLinhas();
}

void TZUZuSATExtratoESCPOS::ImprimirExtratoResumido(TCFe* ACFe)
{
    TZUZuSATExtratoClass::ImprimirExtratoResumido(ACFe);
    ChecaPosPrinter();
    GerarCabecalho(false);
    // true leaves out the subtotal lines, which would have no item lines above them to explain
    // them.
    GerarTotais(true);
    GerarPagamentos();
    GerarObsFisco();
    GerarDadosEntrega();
    GerarObsContribuinte(true);
    GerarRodape(true, false);
    ImprimeLinhas();
}

void TZUZuSATExtratoESCPOS::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc)
{
    TZUZuSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    ChecaPosPrinter();
    GerarCabecalho(true);
    GerarTotais(true);
    // The sale's part stays uncut so that the cancellation follows on the same paper.
    GerarRodape(false, true);
    GerarDadosCancelamento();
    ImprimeLinhas();
}

QString TZUZuSATExtratoESCPOS::GerarImpressaoFiscalMFe(TCFe* ACFe)
{
    // The qualified call only chooses the documents; an unqualified one would reach the override
    // above and print.
    TZUZuSATExtratoClass::ImprimirExtrato(ACFe);
    if (!CFe() || CFe()->infCFe.ID.isEmpty())
        throw EZUZuSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
    const bool qr = ImprimeQRCode;
    // Removing the tags at the end would leave the QR content behind as text, so the code is not
    // generated at all.
    ImprimeQRCode = false;
    // Gives the caller's setting back on every way out, exceptions included.
    struct Restaura {
        bool& alvo;
        bool valor;
        ~Restaura() { alvo = valor; }
    } restaura{ImprimeQRCode, qr};
    try {
        GerarCabecalho(false);
        GerarItens();
        GerarTotais(false);
        GerarPagamentos();
        GerarObsFisco();
        GerarDadosEntrega();
        GerarObsContribuinte(false);
        GerarRodape(true, false);
    } catch (...) {
        FLinhas.clear();
        throw;
    }
    QString texto = FLinhas.join(QLatin1Char('\n'));
    FLinhas.clear();
    // Deletes from a '<' to the next '>': "<n>Extrato No. 000123" becomes "Extrato No. 000123".
    // The barcode lines lose their tags and remain as the digits of the key.
    texto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return texto;
}
