// The detailed receipt listing (variant 1 of the sales receipt reports): a year of 100,000
// receipt items read by SelecionaRelCupomItemDetalhado into cdsCupomVendaDetalhado (in one pass,
// with its computed fields), laid out by TfRelCupomDetalhadoPeriodo (a group per receipt, its
// items, freight counters, sums) and written to PDF; against the plainest way of doing the same
// work: the same statement read with plain Qt SQL computing the same columns in the read loop,
// and a plain PDF writer drawing the same lines. Prints both times and the ratio (target <= 3).
// Then the listing alone, in a process of its own, over 25,000 receipts (4,546 pages) and over
// 100,000 (18,183 pages): the peak memory of each, and their ratio (target <= 1.2: a listing's
// memory does not grow with its pages). The number of receipts of the timed run is the first
// argument (25,000 when none); "--pico N" is the run of the listing alone over N receipts.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlRecord>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/ClientDataSet.h"
#include "platform/report/ReportDocument.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelCupomDetalhadoPeriodo.h"

namespace {
// The program's resident memory now, in MB.
long memoriaMb()
{
    long total = 0, residente = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &total, &residente) != 2) residente = 0;
        std::fclose(f);
    }
    return residente * long(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}
int kCupons = 25000;
constexpr int kItens = 4;
constexpr int kProdutos = 40;

// The floor's PDF: the texts of the pages at their places, straight onto a PDF writer.
void pdfSimples(const ReportDocument& doc, const QString& file)
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const qreal s = writer.resolution() / 96.0;
    p.scale(s, s);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        for (const ReportItem& it : doc.pages[i].items) {
            if (it.kind == ReportItem::Kind::Line) {
                p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
                continue;
            }
            if (it.kind != ReportItem::Kind::Text) continue;
            QFont f = it.font;
            f.setPointSizeF(it.font.pointSizeF() * 96.0 / writer.logicalDpiY());
            p.setFont(f);
            p.drawText(it.rect, int(it.alignment), it.text);
        }
    }
}

double arred2(double v) { return std::round(v * 100) / 100; }

// The program's peak resident memory so far, in MB.
long picoMb()
{
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    return long(uso.ru_maxrss / 1024);
}

// The listing alone over `cupons` receipts in a process of its own: its peak memory (MB) and
// its pages; a peak of 0 when the run failed.
std::pair<long, int> picoDaListagem(int cupons)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pico"), QString::number(cupons)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {0, 0};
    const QStringList partes = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    if (partes.size() != 3 || partes[0] != QLatin1String("pico")) return {0, 0};
    return {partes[1].toLong(), partes[2].toInt()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool soPico = argc > 2 && std::string(argv[1]) == "--pico";
    if (soPico) kCupons = std::atoi(argv[2]);
    else if (argc > 1) kCupons = std::atoi(argv[1]);
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    for (const char* sql : {
             "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
             "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
             "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
             "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
             "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'ANA', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
             "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (10, 1, 1, 'CENTRO')",
             "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (11, 1, 1, 'NORTE')",
             "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, ATIVO, ID_MUNICIPIO_COBR, "
             "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, DTNASCIMENTO) "
             "VALUES (1, 1, 0, 1, 'CLIENTE', 4766, 'F', 'S', 4766, 4766, 0, 0, 0, 0, 1, '1990-05-01')",
             "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT) "
             "VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE)",
             "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18) MATCHING (ID)",
             "UPDATE OR INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN') MATCHING (ID)",
             "UPDATE OR INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Festa') MATCHING (ID)",
             "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'Marca') MATCHING (ID)",
             "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (5, 'BEBIDAS') MATCHING (IDSETOR)",
             "INSERT INTO PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) VALUES (51, 5, 'REFRIGERANTES')"})
        bench_banco::Executa(db, QString::fromUtf8(sql));
    for (int p = 1; p <= kProdutos; ++p) {
        bench_banco::Executa(db,
                             QStringLiteral("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, "
                                            "ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) VALUES (?, 5, 51, 900, 900, 900, 900, ?, ?, 3, 3, 10, "
                                            "'S', '5.102', 1, 0)"),
                             {p, QStringLiteral("78900%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(p)});
        bench_banco::Executa(db,
                             QStringLiteral("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                                            "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, ?, 0, 3, 3, 10, 5, 51, 'S')"),
                             {p});
    }
    db.transaction();
    {
        QSqlQuery c(db), i(db);
        c.prepare("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                  "ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, DESCONTO_NO_ITEM, "
                  "ACRESCIMO_NO_ITEM, TROCO, TOTALTROCA, VALIDADO, TIPO_OPERACAO, PDV_CANCELADO, NUMERO, SERIE, TOTAL_FRETE) "
                  "VALUES (?, 1, 1, 900, 900, 1, '5.102', 1, 1, ?, '10:00:00', ?, ?, 1, 0, 0, 0, 0, 0, 'S', 'C', 'N', ?, '1', ?)");
        i.prepare("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
                  "TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, ID_CFOP) VALUES (?, ?, 1, ?, ?, 10, 3, ?, ?, 0, 0, 10, '5.102')");
        int idItem = 0;
        for (int n = 1; n <= kCupons; ++n) {
            c.addBindValue(n);
            c.addBindValue(QDate(2025, 1, 1).addDays(n % 365));
            c.addBindValue(QStringLiteral("%1.00").arg(10 * kItens + 1));
            c.addBindValue(QStringLiteral("%1.00").arg(10 * kItens));
            c.addBindValue(QString::number(n));
            c.addBindValue(n % 10 == 0 ? QStringLiteral("7.50") : QStringLiteral("0"));
            if (!c.exec()) { std::fprintf(stderr, "%s\n", qPrintable(c.lastError().text())); return 1; }
            for (int k = 1; k <= kItens; ++k) {
                i.addBindValue(++idItem);
                i.addBindValue(n);
                i.addBindValue(1 + (n * kItens + k) % kProdutos);
                i.addBindValue(QStringLiteral("%1").arg(k));
                i.addBindValue(k == 2 ? QStringLiteral("5") : QStringLiteral("0"));
                i.addBindValue(k == 3 ? QStringLiteral("7") : QStringLiteral("0"));
                if (!i.exec()) { std::fprintf(stderr, "%s\n", qPrintable(i.lastError().text())); return 1; }
            }
        }
    }
    db.commit();

    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    const SqlFragment fragmento(QStringLiteral(" and CU.ID_EMPRESA = ? and CU.PDV_CANCELADO = 'N' and cu.TIPO_OPERACAO = 'C' "
                                               "and Upper(CU.VALIDADO) = 'S' "),
                                {1});
    const QString pdfRotina = dir.filePath("rotina.pdf"), pdfPlano = dir.filePath("plano.pdf");
    ReportDocument doc;
    int linhasRotina = 0, linhasPlano = 0, paginas = 0;
    Money subTotalRotina;
    double subTotalPlano = 0;

    // The routine: query into the dataset, the report form, its layout and the PDF.
    auto rotina = [&] {
        if (!RelClient().SelecionaRelCupomItemDetalhado(inicio, fim, fragmento, false)) {
            std::fprintf(stderr, "SelecionaRelCupomItemDetalhado falhou\n");
            std::exit(1);
        }
        TfRelCupomDetalhadoPeriodo rel;
        rel.dValorLiquido = Money(10 * kItens * kCupons);
        doc = rel.RLReport().render();
        SaveReportPdf(doc, pdfRotina);
        paginas = doc.pageCount();
    };
    auto encerra = [&] {
        doc = ReportDocument();
        db = QSqlDatabase();
        FreeReportDataModules();
        modulos.Encerra();
        SetProgramFolderForTests(QString());
    };
    if (soPico) {
        const long antes = memoriaMb();
        rotina();
        std::fprintf(stderr, "  %d receipts, %d pages: %ld MB resident before the listing, peak %ld MB\n", kCupons, paginas, antes,
                     picoMb());
        std::printf("pico\t%ld\t%d\n", picoMb(), paginas);
        encerra();
        return 0;
    }
    // The floor: the same statement in a plain loop computing the same columns on doubles, then
    // the same lines drawn on a plain PDF writer.
    auto plano = [&] {
        const SqlFragment s = TDMRelClient::SqlRelCupomItemDetalhado(inicio, fim, fragmento, false);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(s.sql)) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        for (const QVariant& v : s.values) q.addBindValue(v);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        const QSqlRecord r = q.record();
        const int n = r.count();
        const int iQtd = r.indexOf("QUANTIDADE"), iPreco = r.indexOf("PRECO"), iCusto = r.indexOf("PRECOCUSTO"),
                  iDesc = r.indexOf("ITEMTAXADESCONTO"), iAcr = r.indexOf("ITEMTAXAACRESCIMO"), iVal = r.indexOf("VALIDADO");
        QVariantList l;
        l.reserve(n + 6);
        subTotalPlano = 0;
        linhasPlano = 0;
        while (q.next()) {
            l.clear();
            for (int c = 0; c < n; ++c) l << q.value(c);
            const double qtd = l[iQtd].toDouble(), preco = l[iPreco].toDouble(), custo = qtd * l[iCusto].toDouble();
            const double d = l[iDesc].toDouble(), a = l[iAcr].toDouble();
            const double sub = d > 0 ? (preco - arred2(preco * d / 100)) * qtd : (preco + arred2(preco * a / 100)) * qtd;
            l << sub << custo << (custo == 0 ? 0.0 : sub / custo * 100 - 100) << sub - custo
              << QVariant(l[iVal].toString().trimmed() == "S" ? QStringLiteral("Cupom Fechado.") : QStringLiteral("Cupom Aberto."));
            subTotalPlano += sub;
            ++linhasPlano;
        }
        pdfSimples(doc, pdfPlano);
    };
    rotina();
    plano();
    double tRotina = 1e18, tPlano = 1e18;
    for (int rodada = 0; rodada < 2; ++rodada) {
        tRotina = std::min(tRotina, MelhorTempoMs(1, rotina));
        tPlano = std::min(tPlano, MelhorTempoMs(1, plano));
    }
    // What the listing read, walked again outside the times: its rows and their sub-total.
    {
        TClientDataSet& ds = *RelClient().cdsCupomVendaDetalhado;
        TField& sub = ds.FieldByName("xSubTotal");
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++linhasRotina;
            subTotalRotina += sub.AsMoney();
        }
    }
    const int esperadas = kCupons * kItens;
    if (linhasRotina != esperadas || linhasPlano != esperadas || Money::fromDouble(subTotalPlano).roundedHalfUp(2) != subTotalRotina) {
        std::fprintf(stderr, "rows %d / %d (expected %d), sub-total %.2f / %s\n", linhasRotina, linhasPlano, esperadas, subTotalPlano,
                     qPrintable(subTotalRotina.toPlainString()));
        return 1;
    }
    std::printf("Detailed receipt listing, %d receipts of %d items over a year, %d pages, sub-total %s\n", kCupons, kItens, paginas,
                qPrintable(subTotalRotina.toPlainString()));
    std::printf("  plain query loop + plain PDF:          %9.1f ms\n", tPlano);
    std::printf("  routine + TfRelCupomDetalhadoPeriodo:   %9.1f ms\n", tRotina);
    std::printf("  ratio routine / plain: %.2f (target <= 3)\n", tRotina / tPlano);
    LinhaDaRazao("routine / plain", tRotina / tPlano, 3);
    encerra();
    dir.remove();

    // The peak memory of the listing alone, short and four times as long.
    const auto [picoCurta, paginasCurta] = picoDaListagem(25000);
    const auto [picoLonga, paginasLonga] = picoDaListagem(100000);
    if (picoCurta <= 0 || picoLonga <= 0) {
        std::fprintf(stderr, "the listing alone failed\n");
        return 1;
    }
    std::printf("  peak memory of the listing alone: %ld MB at %d pages, %ld MB at %d pages\n", picoCurta, paginasCurta, picoLonga,
                paginasLonga);
    LinhaDaRazao(qPrintable(QStringLiteral("peak at %1 pages / at %2 pages").arg(paginasLonga).arg(paginasCurta)),
                 double(picoLonga) / double(picoCurta), 1.2);
    return 0;
}
