/*
 * Turns the values of a receipt into the text lines of its thermal print and keeps the file that
 * carries such lines. LinhasCupomTermica only reads the data it is given and touches no file, so
 * the layout can be checked without a printer. GravarArquivoTermico encodes a list of lines and
 * puts it in place of the file at the given path, and ApagarArquivoTermico removes that file. They
 * share no changing state: the caller passes the lines and the path from one step to the next.
 */
#include "sales/printing/CupomTermico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "shell/util/uFuncoes.h"

namespace cupom_termico {

// The item heading, kTrocas, kNaoFiscal and the client heading are spaced by hand to the same 46
// characters as this rule; a text that is changed needs its blanks counted again.
const QString kTraco46 = QString(46, QLatin1Char('-'));
const QString kTraco36 = QString(36, QLatin1Char('-'));
const QString kBranco9 = QString(9, QLatin1Char(' '));
const QString kTrocas = QStringLiteral("      COMPROVANTE DE TROCAS/DEVOLUÇÕES        ");
const QString kNaoFiscal = QStringLiteral("          NAO E UM DOCUMENTO FISCAL           ");

QString pad(const QString& s, int n) { return CompletarTexto(s, n); }
QString dinheiro(const QString& mask, const Money& m) { return FormatCurr(mask, m); }

}  // namespace cupom_termico

using namespace cupom_termico;

QStringList LinhasCupomTermica(const TCupomTermicoDados& d)
{
    QStringList l;
    if (d.troca) {
        l << QStringLiteral(">>>   COMPROVANTE DE TROCAS/DEVOLUÇÕES     <<<");
        l << kTraco46;
    }
    // value() gives an empty string past the end of the list, so the header takes five lines
    // however few are set and the lines below keep their places.
    for (int i = 0; i < 5; ++i) l << d.cabecalho.value(i);
    l << QStringLiteral("Numero Cupom :") + d.idCupom;
    l << QStringLiteral("Data :") + d.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  Hora: ") + d.hora;
    l << QStringLiteral("Forma Pagto. :") + d.formaPagamento;
    if (d.troca) l << kTrocas;
    l << kNaoFiscal;
    l << QStringLiteral("CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL");
    Money pecas;
    for (const TCupomTermicoItem& it : d.itens) {
        // A whole quantity prints in at least three digits ("003"); a fractional one with its
        // decimals ("2,5"), never rounded to another quantity.
        const bool inteira = it.quantidade.truncated(0) == it.quantidade;
        const QString quantidade =
            inteira ? FormatCurr(QStringLiteral("000"), it.quantidade) : pad(FormatCurr(QStringLiteral("0.####"), it.quantidade), 3);
        // The description is cut and filled to 17 characters so that the columns meet the heading:
        // the quantity starts after 6 + 1 + 17 + 1 = 25 characters, under QTD, and the price after
        // 25 + 3 + 2 = 30, under PRECO. A quantity longer than three characters, such as "12,5",
        // moves the rest of its line to the right.
        l << FormatFloat(QStringLiteral("000000"), it.idProduto) + QLatin1Char(' ') + pad(it.descricao.left(17), 17)
                 + QLatin1Char(' ') + quantidade + QStringLiteral("  ")
                 + pad(dinheiro(QStringLiteral("0.00"), it.preco), 8) + QLatin1Char(' ')
                 + pad(dinheiro(QStringLiteral("0.00"), it.subTotal), 8);
        pecas += it.quantidade;
    }
    l << kTraco46;
    // Pieces add up the quantities and items count the lines: 3 of one product and 2,5 of another
    // give 5,5 pieces and 2,0 items.
    l << QStringLiteral("Total Quantidade de pecas :") + FormatCurr(QStringLiteral("0.0"), pecas);
    l << QStringLiteral("Total Quantidade de Itens :") + FormatFloat(QStringLiteral("0.0"), double(d.itens.size()));
    // The discount, the exchanges, the change and the total arrive as finished text; nothing here
    // compares them with the sum of the items.
    l << QStringLiteral("DESCONTO..............: ") + d.desconto;
    l << QStringLiteral("Troca / Devolucoes....: ") + d.trocas;
    l << pad(QStringLiteral("Vendedor: "), 29) + d.vendedor;
    l << QStringLiteral("Tipos de Pagamentos :");
    for (const TCupomTermicoPagamento& p : d.pagamentos)
        l << pad(p.descricao, 22) + QStringLiteral("  ") + dinheiro(QStringLiteral("R$ #,##0.00"), p.valor);
    l << pad(QStringLiteral("TROCO          "), 24) + d.troco;
    l << kTraco36;
    l << QStringLiteral("TOTAL DA VENDA........: ") + d.total;
    l << kBranco9;
    // A receipt without instalments leaves out the whole block, its balance line included.
    if (!d.parcelas.empty()) {
        l << kTraco36;
        l << QStringLiteral("             FATURAS / DUPLICATAS             ");
        l << QStringLiteral("VENCTO     VALOR     VL. PAGO  SALDO");
        Money saldo;
        for (const TCupomTermicoParcela& p : d.parcelas) {
            l << pad(p.vencimento.toString(QStringLiteral("dd/MM/yyyy")), 10) + QLatin1Char(' ')
                     + pad(dinheiro(QStringLiteral("0.00"), p.valor), 9) + QLatin1Char(' ')
                     + pad(dinheiro(QStringLiteral("0.00"), p.pago), 9) + QLatin1Char(' ')
                     + pad(dinheiro(QStringLiteral("0.00"), p.valor - p.pago), 9);
            // The balance adds what is still open on each instalment: 100,00 with 30,00 paid and
            // 50,00 fully paid give 70,00 + 0,00 = 70,00. One paid beyond its value would lower
            // the sum.
            saldo += p.valor - p.pago;
        }
        l << kTraco36;
        l << pad(QStringLiteral("SALDO A RECEBER........: "), 24) + dinheiro(QStringLiteral("#,##0.00"), saldo);
        l << kBranco9;
    }
    if (d.troca) l << kTrocas;
    l << kNaoFiscal;
    l << kBranco9;
    l << QStringLiteral("---------------DADOS DO CLIENTE---------------");
    l << QStringLiteral("Assinatura : _________________________________");
    // The CNPJ goes before the CPF, which is used only when the CNPJ is empty or blank. With
    // neither, the label prints alone.
    const QString doc = d.cliente.cnpj.trimmed().isEmpty() ? d.cliente.cpf : d.cliente.cnpj;
    l << QStringLiteral("CNPJ/CPF Consumidor :") + doc;
    l << QStringLiteral("RAZAO :") + d.cliente.razao;
    l << QStringLiteral("NOME :") + d.cliente.nome;
    l << QStringLiteral("CIDADE :") + d.cliente.cidade + QLatin1Char('/') + d.cliente.uf;
    l << QStringLiteral("FONE :") + d.cliente.fone;
    l << kTraco46;
    l << d.rodape;
    l << kBranco9 << kBranco9;
    l << kTraco46;
    // Paper feed before the cut.
    l << QString() << QString() << QString();
    return l;
}

QString ArquivoCupomTermicoRelativo() { return QStringLiteral("ImagemCupom/cupom_auxiliar.txt"); }
QString ArquivoCupomTermico() { return ProgramFile(ArquivoCupomTermicoRelativo()); }

void GravarArquivoTermico(const QString& caminho, const QStringList& linhas)
{
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // the first print and later ones take the same path.
    const QFileInfo info(caminho);
    if (!QDir().mkpath(info.absolutePath()))
        throw EFileError(QStringLiteral("Não foi possível criar a pasta %1.").arg(info.absolutePath()));
    QByteArray bytes;
    for (const QString& l : linhas) bytes += QStringToCp1252(l) + "\r\n";
    QSaveFile f(caminho);
    // The conditions run in order and stop at the first failure. Without a successful commit,
    // QSaveFile drops its temporary file and the earlier receipt file stays as it was. A short
    // write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, f.errorString()));
}

void ApagarArquivoTermico(const QString& caminho)
{
    if (QFile::exists(caminho)) QFile::remove(caminho);
}
