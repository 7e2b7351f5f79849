// The report printer and the report base form: the layout choice, the chained job of a batch,
// printing without preview, the PDF files and their names; the simplified DANFE's pages,
// texts, bar code and protocol and status texts; the text routines of the layouts.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLSimplificado.h"
#include "platform/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "tests/nfe/transmission/danfe/NotaDanfe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ModoArquivo.h"

namespace {

// A layout of two pages per note whose page footers print the page number.
class LayoutNumerado : public TfrlDANFeRL {
public:
    // The callbacks capture this and read FNFe only when the report runs, so the form can be built
    // before its note is attached. The note must be set by the time printing starts.
    explicit LayoutNumerado(QObject* o) : TfrlDANFeRL(o)
    {
        // The report gets the address of the row source while it is still empty. The callback
        // below assigns new contents to that same member, so the address stays valid from one run
        // to the next.
        RLNFe.setDataSource(&linhas_);
        RLNFe.beforePrint = [this](bool&) {
            // Number 999 is the switch for the failure test: a note carrying it makes its report
            // throw as it starts, while notes with other numbers print normally.
            if (FNFe->Ide.nNF == 999)
                throw ReportError(QStringLiteral("falha de impressão"));
            linhas_ = ReportMemoryDataSource::withRowCount(FNFe->Det.Count());
        };
        // One row prints per item, and two bands of 700 do not fit one page, so the item count
        // sets the page count: a note of 2 items fills 2 pages.
        auto& d = RLNFe.addBand(QStringLiteral("det"), BandKind::Detail, 700);
        // The label starts with no text and is filled at print time, which shows later which note
        // a page came from.
        d.addLabel(QStringLiteral("nota"), {0, 0, 300, 14}, QString()).beforePrint = [this](QString& t, bool&) {
            t = QStringLiteral("Nota %1").arg(FNFe->Ide.nNF);
        };
        // PageOfLast prints the page and the last page after the given prefix, as in "Folha 1/2".
        // The batch test reads these to see where the numbering restarts.
        RLNFe.addBand(QStringLiteral("rodape"), BandKind::PageFooter, 16)
            .addSystemInfo(QStringLiteral("folha"), {0, 0, 200, 14}, SystemInfoKind::PageOfLast, QStringLiteral("Folha "));
        // Counted as the last step of the constructor. Had an earlier step thrown, the destructor
        // would not run either, so the count of live forms stays balanced.
        ++instancias;
    }
    ~LayoutNumerado() override { --instancias; }
    // Shared by all instances, so a test can see that the printer freed the forms it created: the
    // count must be back at 0 once the print call has returned or thrown.
    static inline int instancias = 0;

private:
    ReportMemoryDataSource linhas_;
};

// Every preview shown, kept for the test to read.
struct Previas {
    ScopedScriptedDialogs dialogs;
    std::vector<ReportDocument> documentos;
    Previas()
    {
        // The handler captures this, so the object must stay where it is while dialogs may open.
        // It stores the document of a preview window, because the window itself may be gone when
        // the test reads it.
        dialogs->onShowModal = [this](QDialog* d) {
            // Other dialogs, such as a print dialog, fail the cast: they get the same answer but
            // leave no document.
            if (auto* w = dynamic_cast<ReportPreviewWindow*>(d))
                documentos.push_back(w->document());
            // 1 is the value of QDialog::Accepted. Answering at once keeps a test from waiting for
            // a user.
            return 1;
        };
    }
};

// nfe is declared before danfe and so is destroyed after it: the printer is given a pointer to nfe
// and must not outlive the notes it prints.
struct Impressora {
    REVAzAZa nfe;
    REVAzAZaDANFeRL danfe;
    Impressora() { danfe.SetZUZuNFe(&nfe); }
    // Key and number are separate arguments and neither is derived from the other, so the batch
    // test can give three notes the same key and the numbers 200 to 202.
    TNFe& Nota(int itens, const QString& chave = kChave, int nNF = 123)
    {
        TNFe& n = nfe.NotasFiscais().Add().NFe;
        PreencherNota(n, itens, chave, nNF);
        return n;
    }
};

// Puts the numbered layout in the portrait slot for one scope. The registry is static and outlives
// any printer object, so the destructor registers nullptr in the slot to keep the test layout out
// of later tests. Declare it before the printer, so that it is destroyed last.
class RetratoDeTeste {
public:
    RetratoDeTeste() { REVAzAZaDANFeRL::RegistrarLayout(ldRetrato, TfrlDANFeRL::Fabrica<LayoutNumerado>()); }
    ~RetratoDeTeste() { REVAzAZaDANFeRL::RegistrarLayout(ldRetrato, nullptr); }
};

TEST(DanfeRL, SettingsAtCreationAndTheLayoutOfEachType)
{
    REVAzAZaDANFeRL d;
    EXPECT_EQ(d.TipoDANFE, tiRetrato);
    EXPECT_EQ(d.CasasDecimais()._qCom(), 4);
    EXPECT_EQ(d.CasasDecimais()._vUnCom(), 4);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 0.7);
    EXPECT_EQ(d.Fonte().objectName(), QStringLiteral("Fonte"));
    EXPECT_EQ(d.Fonte().TamanhoFonte_RazaoSocial, 8);
    EXPECT_TRUE(d.DetVeiculos.Contem(dv_chassi));
    EXPECT_FALSE(d.DetVeiculos.Contem(dv_pot));
    // The EAN option depends on the layout type: switched on in portrait it still reads false, in
    // landscape it reads true, and after going back to portrait it reads false again.
    d.SetExibirEAN(true);
    EXPECT_FALSE(d.ExibirEAN());
    d.SetTipoDANFE(tiPaisagem);
    d.SetExibirEAN(true);
    EXPECT_TRUE(d.ExibirEAN());
    d.SetTipoDANFE(tiRetrato);
    EXPECT_FALSE(d.ExibirEAN());

    // Three types have a layout of their own; the other three in the table fall back to portrait.
    // The printed type number tells which row failed.
    const std::pair<TfisTipoImpressao, TLayoutDANFeRL> casos[] = {
        {tiRetrato, ldRetrato}, {tiPaisagem, ldPaisagem}, {tiSimplificado, ldSimplificado},
        {tiSemGeracao, ldRetrato}, {tiNFCe, ldRetrato}, {tiMsgEletronica, ldRetrato}};
    for (auto [tipo, layout] : casos)
        EXPECT_EQ(REVAzAZaDANFeRL::LayoutDe(tipo), layout) << int(tipo);

    // An NFC-e type prints on the portrait layout.
    RetratoDeTeste retrato;
    Previas previas;
    Impressora imp;
    imp.danfe.TipoDANFE = tiNFCe;
    imp.Nota(1);
    imp.danfe.ImprimirDANFE();
    // The size is asserted, not merely expected, because the next line reads element 0.
    ASSERT_EQ(previas.documentos.size(), 1u);
    EXPECT_TRUE(previas.documentos[0].texts().contains(QStringLiteral("Nota 123")));
}

TEST(DanfeRL, ABatchPrintsAsOneJobWithPagesNumberedPerNote)
{
    RetratoDeTeste retrato;
    Previas previas;
    Impressora imp;
    // Three notes of two items, numbered 200, 201 and 202, make 3 x 2 = 6 pages with the test
    // layout.
    for (int i = 0; i < 3; ++i)
        imp.Nota(2, kChave, 200 + i);
    imp.danfe.ImprimirDANFE();
    // One document for three notes: the chained reports open a single preview, not one per note.
    ASSERT_EQ(previas.documentos.size(), 1u);
    const ReportDocument& doc = previas.documentos[0];
    ASSERT_EQ(doc.pageCount(), 6);
    QStringList folhas;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("folha")))
        folhas << it->text;
    // Both numbers belong to the note, not to the job: the third page reads "1/2" and not "3/6".
    EXPECT_EQ(folhas, (QStringList{"Folha 1/2", "Folha 2/2", "Folha 1/2", "Folha 2/2", "Folha 1/2", "Folha 2/2"}));
    // The forms made for the batch belong to the print call, so none may be left when it returns.
    EXPECT_EQ(LayoutNumerado::instancias, 0);

    // No notes: nothing printed.
    Impressora vazia;
    vazia.danfe.ImprimirDANFE();
    // Still the one document of the first batch: with no notes, not even an empty preview opens.
    EXPECT_EQ(previas.documentos.size(), 1u);

    // A failing job frees every report form collected for it and passes the error on.
    Impressora falha;
    // The good note comes first, so the job has already begun when the second one throws. Both
    // forms must be freed on that path too.
    falha.Nota(1, kChave, 1);
    falha.Nota(1, kChave, 999);
    EXPECT_THROW(falha.danfe.ImprimirDANFE(), ReportError);
    EXPECT_EQ(LayoutNumerado::instancias, 0);
    // The pages of the good note are not previewed on their own: a batch that fails shows nothing.
    EXPECT_EQ(previas.documentos.size(), 1u);

    // The summary operations are not offered by this printer.
    try {
        falha.danfe.ImprimirDANFEResumido();
        ADD_FAILURE();
    } catch (const ZEDArEZoRadavuvir& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ImprimirResumido não implementado em: REVAzAZaDANFeRL"));
    }
}

TEST(DanfeRL, PrintingWithoutPreviewReachesTheNamedPrinterWithItsCopies)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("impresso.pdf"));
    QString nome;
    int copias = 0;
    // The hook receives the QPrinter and the printer name asked for. Sending the output to a PDF
    // file lets the test run on a machine without printers, and copyCount is read here because
    // this is where the printer object can be reached.
    TfrlDANFeRL::DefinirGanchoImpressora([&](QPrinter& p, const QString& pedida) {
        nome = pedida;
        copias = p.copyCount();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(saida);
    });
    ScopedScriptedDialogs dialogs;
    Impressora imp;
    imp.danfe.TipoDANFE = tiSimplificado;
    imp.danfe.MostrarPreview = false;
    imp.danfe.Impressora = QStringLiteral("Escritorio");
    imp.danfe.NumCopias = 3;
    imp.Nota(2);
    imp.danfe.ImprimirDANFE();
    // The hook is static and holds references to local variables, so it must be removed before
    // they go out of scope.
    TfrlDANFeRL::DefinirGanchoImpressora(nullptr);
    EXPECT_EQ(copias, 3);
    EXPECT_EQ(nome, QStringLiteral("Escritorio"));
    ASSERT_TRUE(QFile::exists(saida));
    if (ProgramaDisponivel(QStringLiteral("pdftotext")))
        EXPECT_TRUE(TextoPdf(saida).contains(QStringLiteral("DANFE Simplificado da NF-e")));
    // With a printer name given and the preview off, the print runs without showing a dialog, not
    // even to choose the printer.
    EXPECT_EQ(dialogs->shown.size(), 0u);

    // Without a printer name the print dialog asks first; cancelling it prints nothing.
    QFile::remove(saida);
    int dialogos = 0;
    // 0 is the value of QDialog::Rejected, so the print dialog counts as cancelled. The file of
    // the first run is removed beforehand; otherwise the check for a missing file could not hold.
    dialogs->onShowModal = [&](QDialog*) { ++dialogos; return 0; };
    imp.danfe.Impressora.clear();
    // The hook is installed again so that a print started in spite of the cancel would leave its
    // file at the path checked below.
    TfrlDANFeRL::DefinirGanchoImpressora([&](QPrinter& p, const QString&) { p.setOutputFileName(saida); });
    imp.danfe.ImprimirDANFE();
    TfrlDANFeRL::DefinirGanchoImpressora(nullptr);
    EXPECT_EQ(dialogos, 1);
    EXPECT_FALSE(QFile::exists(saida));
}

TEST(DanfeRL, TheCancelledPrintDoesNotCarryOverToTheNextPrint)
{
    Previas previas;
    Impressora imp;
    imp.danfe.TipoDANFE = tiSimplificado;
    imp.Nota(1);
    imp.danfe.ImprimirDANFECancelado();
    // The cancelled mark holds for one call: the field reads false again afterwards, and the
    // second document confirms that the stamp is gone from the page as well.
    EXPECT_FALSE(imp.danfe.NFeCancelada);
    imp.danfe.ImprimirDANFE();
    ASSERT_EQ(previas.documentos.size(), 2u);
    EXPECT_TRUE(previas.documentos[0].texts().contains(QStringLiteral("NF-e CANCELADA")));
    EXPECT_FALSE(previas.documentos[1].texts().contains(QStringLiteral("NF-e CANCELADA")));
}

TEST(DanfeRL, OnePdfPerNoteNamedByItsKey)
{
    QTemporaryDir pasta;
    Impressora imp;
    imp.danfe.TipoDANFE = tiSimplificado;
    // The folder does not exist yet, so saving the first PDF has to create it.
    imp.danfe.SetPathPDF(pasta.filePath(QStringLiteral("pdfs")));
    // A second key gives the second note its own file name, so that it does not overwrite the
    // first.
    const QString outra = QStringLiteral("35180612345678000195550010000001241000001235");
    imp.Nota(1);
    imp.Nota(1, outra, 124);
    imp.danfe.ImprimirDANFEPDF();
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("pdfs/") + kChave + QStringLiteral("-nfe.pdf"))));
    // After a batch ArquivoPDF holds the path of the file written last, here that of note 124.
    EXPECT_EQ(imp.danfe.ArquivoPDF(), pasta.filePath(QStringLiteral("pdfs/") + outra + QStringLiteral("-nfe.pdf")));
    EXPECT_TRUE(QFile::exists(imp.danfe.ArquivoPDF()));
    // The DANFE names the recipient: only the program's user reads it.
    EXPECT_EQ(ModoDoArquivo(imp.danfe.ArquivoPDF()), 0600u);

    TEventoDANFE evento;
    // The name comes from the event's id: the leading "ID" is dropped, the rest (110110, the key,
    // 01) is kept and the suffix is added. The number-voiding document below follows the same rule
    // with its own suffix.
    evento.InfEvento.id = QStringLiteral("ID110110") + kChave + QStringLiteral("01");
    EXPECT_EQ(imp.danfe.NomeArquivoPDFEvento(evento),
              imp.danfe.PathPDF() + QStringLiteral("110110") + kChave + QStringLiteral("01-procEventoNFe.pdf"));
    TInutilizacaoDANFE inut;
    inut.ID = QStringLiteral("ID35181234567800019555001000000100000000105");
    EXPECT_EQ(imp.danfe.NomeArquivoPDFInutilizacao(inut),
              imp.danfe.PathPDF() + QStringLiteral("35181234567800019555001000000100000000105-procInutNFe.pdf"));
}

TEST(DanfeRL, PdfNameAndFolderChecks)
{
    QTemporaryDir pasta;
    TNFe n;
    PreencherNota(n, 1);
    TDANFeRLParametros p;
    p.NFe = &n;
    // The lambda holds p by reference, so a later change of p.Arquivo is used by the next call. p
    // in turn points to n, which must outlive the saves.
    const auto salvar = [&p] { TfrlDANFeRLSimplificado::SavePDF(p); };

    // Blanks alone count as no name, so the check has to look past them.
    p.Arquivo = QStringLiteral("   ");
    try {
        salvar();
        ADD_FAILURE();
    } catch (const ZEDArEZoRadavuvir& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    }

    // A plain file stands where a folder would be needed, so "arquivo/sub" cannot be created.
    // Unlike a folder without write permission, this also fails for an administrator.
    QFile bloqueio(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString impossivel = pasta.filePath(QStringLiteral("arquivo/sub"));
    p.Arquivo = impossivel + QStringLiteral("/nota.pdf");
    try {
        salvar();
        ADD_FAILURE();
    } catch (const ZEDArEZoRadavuvir& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gerar PDF. Diretório: ") + impossivel + QStringLiteral(" não pode ser criado"));
    }

    // A name without a folder is saved in the program folder. The override applies to the whole
    // program, so it is changed back right after the save, before a check can end the test.
    SetProgramFolderForTests(pasta.path());
    p.Arquivo = QStringLiteral("so-nome.pdf");
    salvar();
    SetProgramFolderForTests(QString());
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("so-nome.pdf"))));

    // Two folder levels are missing here, and both are created before the file is written.
    p.Arquivo = pasta.filePath(QStringLiteral("nova/pasta/nota.pdf"));
    salvar();
    ASSERT_TRUE(QFile::exists(p.Arquivo));
    if (ProgramaDisponivel(QStringLiteral("pdfinfo"))) {
        const QString info = Rodar(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), p.Arquivo});
        EXPECT_TRUE(info.contains(QStringLiteral("DANFE - Nota fiscal nº 000.000.123"))) << info.toStdString();
        // The total is 21,00 because the note has one item; the three-item note of a later test
        // totals 63,00.
        EXPECT_TRUE(info.contains(QStringLiteral("Número:000.000.123; Data de emissão: 15/06/2018; Destinatário: "
                                                 "Maria da Silva; CNPJ: 52998224725; Valor total: 21,00")))
            << info.toStdString();
    }
}

// ---- Simplified DANFE

TEST(DanfeSimplificado, PagesOf18_19And69Items)
{
    // The first page holds 18 items and the second 50, so 18 + 50 = 68 is the last count that fits
    // two pages, and item 69 opens the third. The cases stand on both sides of each limit.
    for (auto [itens, paginas] : {std::pair{18, 1}, std::pair{19, 2}, std::pair{69, 3}, std::pair{68, 2}}) {
        TNFe n;
        PreencherNota(n, itens);
        TfrlDANFeRLSimplificado f;
        f.FNFe = &n;
        const ReportDocument doc = f.Gerar();
        EXPECT_EQ(f.FTotalPages, paginas) << itens;
        EXPECT_EQ(doc.pageCount(), paginas) << itens;
        EXPECT_EQ(int(doc.itemsOf(QStringLiteral("rllItem")).size()), itens);
        EXPECT_EQ(doc.title, QStringLiteral("NF-e: 000.000.123"));
        // The key band only on the first page, the column headers on every page.
        EXPECT_EQ(doc.itemsOf(QStringLiteral("rllChave")).size(), 1u);
        EXPECT_EQ(int(doc.itemsOf(QStringLiteral("rlLabel5")).size()), paginas);
    }
}

TEST(DanfeSimplificado, PdfShowsTheKeyTheItemsAndABarCodeOfTheKey)
{
    // Text extraction, page rendering and bar code reading need outside programs, so a machine
    // without one of them skips the test instead of failing it.
    if (!ProgramaDisponivel(QStringLiteral("pdftotext")) || !ProgramaDisponivel(QStringLiteral("zbarimg"))
        || !ProgramaDisponivel(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "pdftotext, pdftoppm ou zbarimg não instalado";
    QTemporaryDir pasta;
    TNFe n;
    PreencherNota(n, 3);
    // Items counts from 0, so the second product gets the extra text, printed with the prefix
    // "InfAd: ".
    n.Det.Items(1).infAdProd = QStringLiteral("lote 7");
    TDANFeRLParametros p;
    p.NFe = &n;
    p.Arquivo = pasta.filePath(QStringLiteral("s.pdf"));
    TfrlDANFeRLSimplificado::SavePDF(p);
    // KORVA_DANFE_PDF_DIR keeps a copy for a look at the page.
    if (const QString copia = qEnvironmentVariable("KORVA_DANFE_PDF_DIR"); !copia.isEmpty())
        QFile::copy(p.Arquivo, copia + QStringLiteral("/simplificado.pdf"));
    const QString texto = TextoPdf(p.Arquivo);
    // Three items at 21,00 give 63,00, and taxes of 12,60 are 20% of that. The 44 digits of the
    // key are printed in groups of four.
    for (const QString& esperado :
         {QStringLiteral("DANFE Simplificado da NF-e"), QStringLiteral("CHAVE DE ACESSO"),
          QStringLiteral("3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234"), QStringLiteral("Produto 1"),
          QStringLiteral("Produto 3"), QStringLiteral("InfAd: lote 7"), QStringLiteral("Festa Alegre Buffet Ltda"),
          QStringLiteral("Maria da Silva"), QStringLiteral("CPF/CNPJ: 529.982.247-25 IE:"),
          QStringLiteral("Número: 000.000.123 - Série: 001"), QStringLiteral("Emissão: 15/06/2018 10:30:00"),
          QStringLiteral("Qtde Total de Itens"), QStringLiteral("63,00"),
          QStringLiteral("Valor aprox. dos tributos: 12,60(20,00%)(Fonte: IBPT)")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // The bar code holds the bare digits, without the blanks of the printed key.
    EXPECT_EQ(CodigoDeBarrasPdf(p.Arquivo, pasta.path()), kChave);
}

TEST(DanfeSimplificado, ProtocolAndStatusTexts)
{
    struct Caso { int cStat; TfisTipoEmissao tpEmis; TfisTipoAmbiente tpAmb; QString titulo; QString mensagem; };
    // An empty message means that no status text is expected. The title with a closing colon
    // belongs to the homologation and contingency cases.
    const Caso casos[] = {
        {100, teNormal, taProducao, QStringLiteral("Protocolo de Autorização"), QString()},
        {101, teNormal, taProducao, QStringLiteral("Protocolo de Homologação de Cancelamento"), QStringLiteral("NF-e CANCELADA")},
        {110, teNormal, taProducao, QStringLiteral("Protocolo de Denegação de Uso"), QStringLiteral("NF-e DENEGADA")},
        // The denials of the recipient's irregularity are denials too: no authorisation title.
        {301, teNormal, taProducao, QStringLiteral("Protocolo de Denegação de Uso"), QStringLiteral("NF-e DENEGADA")},
        {302, teNormal, taProducao, QStringLiteral("Protocolo de Denegação de Uso"), QStringLiteral("NF-e DENEGADA")},
        {303, teNormal, taProducao, QStringLiteral("Protocolo de Denegação de Uso"), QStringLiteral("NF-e DENEGADA")},
        {0, teNormal, taHomologacao, QStringLiteral("Protocolo de Autorização:"), QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL")},
        // The later rule wins: contingency hides homologation.
        {100, teContingencia, taHomologacao, QStringLiteral("Protocolo de Autorização:"),
         QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos")},
    };
    for (const Caso& c : casos) {
        TNFe n;
        PreencherNota(n, 1);
        // These values are set after PreencherNota so that its defaults cannot overwrite the case.
        n.procNFe.cStat = c.cStat;
        n.Ide.tpEmis = c.tpEmis;
        n.Ide.tpAmb = c.tpAmb;
        TfrlDANFeRLSimplificado f;
        f.FNFe = &n;
        const ReportDocument doc = f.Gerar();
        const ReportItem* titulo = doc.pages[0].findControl(QStringLiteral("rllTituloProtocolo"));
        ASSERT_TRUE(titulo) << c.cStat;
        EXPECT_EQ(titulo->text, c.titulo) << c.cStat;
        const ReportItem* msg = doc.pages[0].findControl(QStringLiteral("rllMsgTeste"));
        // A label left off the page and a label with no text count as the same result here.
        EXPECT_EQ(msg ? msg->text : QString(), c.mensagem) << c.cStat;
        EXPECT_EQ(doc.pages[0].findControl(QStringLiteral("rllProtocolo"))->text,
                  QStringLiteral("135180000012345 15/06/2018 10:31:05"));
    }
    TNFe n;
    PreencherNota(n, 1);
    // Without a receipt date only the number and the blank after it remain; no zero date is
    // printed.
    n.procNFe.dhRecbto = TDateTime();
    TfrlDANFeRLSimplificado f;
    f.FNFe = &n;
    f.ProtocoloNFE(QString());
    EXPECT_EQ(f.Gerar().pages[0].findControl(QStringLiteral("rllProtocolo"))->text,
              QStringLiteral("135180000012345 "));
    // A text passed in replaces the one built from the note's own protocol, which the call without
    // text above had left in use.
    f.ProtocoloNFE(QStringLiteral("999 manual"));
    EXPECT_EQ(f.Gerar().pages[0].findControl(QStringLiteral("rllProtocolo"))->text, QStringLiteral("999 manual"));
}

// ---- Text routines

TEST(DanfeTextos, InsereLinhasBreaksAtSemicolonsAndBlanksAndKeepsTheWholeText)
{
    TfrlDANFeRL f;
    struct Caso { QString texto; int limite; QStringList linhas; };
    // With limit 9, "um dois tres quatro" is cut after the last blank within the limit: "um dois
    // t" goes back to "um dois ", "tres quat" back to "tres ". A word with no blank is cut at the
    // limit, so 12 letters at 5 give 5, 5 and 2. A semicolon ends its line and stays on it, and
    // the blank after it is dropped.
    const Caso casos[] = {
        {QStringLiteral("A; B"), 81, {QStringLiteral("A;"), QStringLiteral("B")}},
        {QStringLiteral("curto"), 81, {QStringLiteral("curto")}},
        {QStringLiteral("um dois tres quatro"), 9, {QStringLiteral("um dois "), QStringLiteral("tres "), QStringLiteral("quatro")}},
        {QStringLiteral("abcdefghijkl"), 5, {QStringLiteral("abcde"), QStringLiteral("fghij"), QStringLiteral("kl")}},
        {QStringLiteral(";;"), 10, {QStringLiteral(";"), QStringLiteral(";")}},
    };
    for (const Caso& c : casos) {
        // A fresh memo per case keeps the lines of one case out of the next comparison.
        ReportControl memo;
        f.InsereLinhas(c.texto, c.limite, memo);
        EXPECT_EQ(memo.lines, c.linhas) << c.texto.toStdString();
    }
    QStringList pedacos;
    for (int i = 1; i <= 40; ++i)
        pedacos << QStringLiteral("parte %1").arg(i);
    ReportControl memo;
    // Several parts would fit in 81 characters, yet each semicolon still breaks the line, giving
    // 40 lines. The last part has no semicolon because join puts them only between parts.
    f.InsereLinhas(pedacos.join(QLatin1Char(';')), 81, memo);
    ASSERT_EQ(memo.lines.size(), 40);
    EXPECT_EQ(memo.lines.last(), QStringLiteral("parte 40"));
    EXPECT_EQ(memo.lines.first(), QStringLiteral("parte 1;"));
}

TEST(DanfeTextos, AdditionalInformationAndDocuments)
{
    TfrlDANFeRL f;
    TNFe n;
    // The form works on the note through this pointer, so the fields filled in further down are
    // seen by the next call.
    f.FNFe = &n;
    EXPECT_EQ(f.ManterInfContr(), QString());
    EXPECT_EQ(f.ManterInfAdFisco(), QString());
    auto& o1 = n.InfAdic.obsCont.Add();
    o1.xCampo = QStringLiteral("Pedido");
    o1.xTexto = QStringLiteral("12");
    auto& o2 = n.InfAdic.obsCont.Add();
    o2.xCampo = QStringLiteral("Vendedor");
    o2.xTexto = QStringLiteral("Ana");
    // Pairs are joined by a bare semicolon, and the last one is followed by "; " so that more text
    // can be appended. The referenced processes below use the same pattern.
    EXPECT_EQ(f.ManterInfContr(), QStringLiteral("Pedido: 12;Vendedor: Ana; "));
    auto& p1 = n.InfAdic.procRef.Add();
    p1.nProc = QStringLiteral("111");
    p1.indProc = ipSEFAZ;
    auto& p2 = n.InfAdic.procRef.Add();
    p2.nProc = QStringLiteral("222");
    p2.indProc = ipSecexRFB;
    EXPECT_EQ(f.ManterProcreferenciado(),
              QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: 111 - ORIGEM: SEFAZ;"
                             "PROCESSO OU ATO CONCESSÓRIO Nº: 222 - ORIGEM: SECEX / RFB; "));
    n.InfAdic.infAdFisco = QStringLiteral("fisco");
    EXPECT_EQ(f.ManterInfAdFisco(), QStringLiteral("fisco"));
    n.InfAdic.infCpl = QStringLiteral("compl");
    // The closing "; " appears only once complementary text exists to follow it; the call before,
    // with infCpl empty, returns the bare text.
    EXPECT_EQ(f.ManterInfAdFisco(), QStringLiteral("fisco; "));
    EXPECT_EQ(f.ManterInfCompl(), QStringLiteral("compl"));

    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QString()), QString());
    // The label follows the length: 11 digits make a CPF, 14 a CNPJ. The leading blank lets the
    // result be appended to an address.
    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QStringLiteral("52998224725")), QStringLiteral(" CPF: 529.982.247-25"));
    EXPECT_EQ(TfrlDANFeRL::TrataDocumento(QStringLiteral("12345678000195")), QStringLiteral(" CNPJ: 12.345.678/0001-95"));
    // Searches from the right and counts positions from 1: the last "a" of "banana" is at 6, and 0
    // means not found.
    EXPECT_EQ(TfrlDANFeRL::BuscaDireita(QLatin1Char('a'), QStringLiteral("banana")), 6);
    EXPECT_EQ(TfrlDANFeRL::BuscaDireita(QLatin1Char('x'), QStringLiteral("banana")), 0);

    // The discount is returned as an amount until the percentage option is on, when it becomes 10
    // / 200 x 100 = 5. A gross value of 0 gives 0 and avoids the division.
    EXPECT_DOUBLE_EQ(f.ManterDesPro(200, 10), 10);
    f.FImprimirDescPorc = true;
    EXPECT_DOUBLE_EQ(f.ManterDesPro(200, 10), 5);
    EXPECT_DOUBLE_EQ(f.ManterDesPro(0, 10), 0);
    EXPECT_EQ(f.QuebraLinha(), QStringLiteral("\r\n"));
    f.fQuebraLinhaEmDetalhamentoEspecifico = false;
    EXPECT_EQ(f.QuebraLinha(), QStringLiteral(" - "));

    f.DefinirLimitesLinhas(odPaisagem);
    EXPECT_EQ(std::tuple(f.iLimiteLinhas, f.iLimiteCaracteresLinha, f.iLimiteCaracteresContinuacao), std::tuple(12, 142, 204));
    // An orientation that is neither of the two leaves the limits alone. It is tried after
    // landscape because the 12 that remains differs from the 10 of portrait.
    f.DefinirLimitesLinhas(odOutra);
    EXPECT_EQ(f.iLimiteLinhas, 12);
    f.DefinirLimitesLinhas(odRetrato);
    EXPECT_EQ(std::tuple(f.iLimiteLinhas, f.iLimiteCaracteresLinha, f.iLimiteCaracteresContinuacao), std::tuple(10, 81, 129));
}

}  // namespace


namespace {

TEST(DanfeSimplificado, IssuerMemoAndExpandedLogo)
{
    QTemporaryDir pasta;
    const QString logo = pasta.filePath(QStringLiteral("logo.png"));
    // The form takes the logo as a path, so a real picture file is needed.
    QImage figura(40, 20, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    ASSERT_TRUE(figura.save(logo));

    TNFe n;
    PreencherNota(n, 1);
    n.Emit.EnderEmit.xCpl = QStringLiteral("sala 2");
    TfrlDANFeRLSimplificado f;
    f.FNFe = &n;
    f.fImprimeNomeFantasia = true;
    f.FLogo = logo;
    ReportDocument doc = f.Gerar();
    QStringList emitente;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("rlmEmitente")))
        emitente << it->text;
    // The trade name replaces the company name because fImprimeNomeFantasia is on. The memo's
    // lines come out as separate items with one name, in printing order, and the complement stands
    // between number and district.
    EXPECT_EQ(emitente, (QStringList{"Festa Alegre", "Rua das Flores, 100, sala 2, Centro, São Paulo/ SP",
                                     "CNPJ: 12.345.678/0001-95 IE: 123456789110"}));
    // value(1) returns an empty string when the line is missing, so a short memo fails the
    // comparison instead of reading past the end.
    QStringList destinatario;
    for (const ReportItem* it : doc.itemsOf(QStringLiteral("rlmDestinatario")))
        destinatario << it->text;
    // A number "0" is left out of the address.
    EXPECT_EQ(destinatario.value(1), QStringLiteral("Avenida Brasil, Campinas/ SP"));
    ASSERT_EQ(doc.itemsOf(QStringLiteral("rliLogo")).size(), 1u);
    EXPECT_FALSE(doc.itemsOf(QStringLiteral("rliLogo")).front()->image.isNull());

    // The expanded logo takes the place of the issuer's memo, which is not printed at all, and the
    // picture is stretched to fill 284 x 108 whatever its own proportions.
    f.FExpandirLogoMarca = true;
    doc = f.Gerar();
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("rlmEmitente")).empty());
    // The pointer leads into doc, so it must be used before the next run replaces that document.
    const ReportItem* imagem = doc.itemsOf(QStringLiteral("rliLogo")).front();
    EXPECT_DOUBLE_EQ(imagem->rect.width(), 284);
    EXPECT_DOUBLE_EQ(imagem->rect.height(), 108);
    EXPECT_TRUE(imagem->stretch);

    // A logo file that is not there leaves the picture empty.
    f.FLogo = pasta.filePath(QStringLiteral("nao-existe.png"));
    doc = f.Gerar();
    // Either outcome is accepted: no picture item at all, or one without an image.
    const auto figuras = doc.itemsOf(QStringLiteral("rliLogo"));
    EXPECT_TRUE(figuras.empty() || figuras.front()->image.isNull());
}

}  // namespace
