// The event and voiding reports, and their printing through the report printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDAEventoRL.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/report/ReportPreview.h"
#include "tests/nfe/transmission/danfe/NotaDanfe.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// An event with its reply already filled in. The correction, the conditions of use and the
// justification are set whatever the type, so a test can tell that the report chose its bands by
// type and not by which texts are empty.
TEventoDANFE Evento(TfisTpEvento tipo, const QString& chave = kChave)
{
    TEventoDANFE e;
    // "ID", the six digits of the type, the 44 of the key and the sequence number as "01", in line
    // with nSeqEvento below. The names of the PDF files are this text without the "ID".
    e.InfEvento.id = QStringLiteral("ID") + TpEventoToStr(tipo) + chave + QStringLiteral("01");
    e.InfEvento.tpEvento = tipo;
    e.InfEvento.chNFe = chave;
    e.InfEvento.cOrgao = 35;
    e.InfEvento.tpAmb = taProducao;
    e.InfEvento.nSeqEvento = 1;
    e.InfEvento.versaoEvento = QStringLiteral("1.00");
    e.InfEvento.dhEvento = TDateTime(QDate(2018, 6, 20), QTime(9, 0, 0));
    // The semicolon marks where the report starts a new line; the blank after it is kept in the
    // second line.
    e.InfEvento.detEvento.xCorrecao = QStringLiteral("Onde se lê rua A; leia-se rua B");
    e.InfEvento.detEvento.xCondUso = QStringLiteral("A Carta de Correcao e disciplinada; observadas: I - as variaveis");
    e.InfEvento.detEvento.xJust = QStringLiteral("Cancelamento por erro de digitação");
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    e.RetInfEvento.nProt = QStringLiteral("135180000099999");
    // Five seconds after the event itself, so a report that swaps the two moments is noticed.
    e.RetInfEvento.dhRegEvento = TDateTime(QDate(2018, 6, 20), QTime(9, 0, 5));
    return e;
}

// Wraps the event report and gives its pages as a document that can be searched by control name.
// The report itself stays open as f, so a test can change its options between two calls of doc().
struct Relatorio {
    TfrlDANFeEventoRLRetrato f;
    // Keeps the addresses of the event and the note, so both must outlive this object; an event
    // built in the call itself would be gone before doc() runs.
    explicit Relatorio(const TEventoDANFE& e, const TNFe* nfe = nullptr)
    {
        f.FEventoNFe = &e;
        f.FNFe = nfe;
    }
    // Generates the report again at each call, with the options f has at that moment.
    ReportDocument doc() { return f.Gerar(); }
};

// The texts of all items a control produced, in the document's order. A memo gives one item per
// line, which is how the tests see where its text was broken.
QStringList Linhas(const ReportDocument& doc, const QString& controle)
{
    QStringList r;
    for (const ReportItem* it : doc.itemsOf(controle))
        r << it->text;
    return r;
}

// The first item's text, or an empty string when the control printed nothing. The two cases look
// alike here, so tests for a missing band ask itemsOf() directly.
QString Texto(const ReportDocument& doc, const QString& controle)
{
    const auto itens = doc.itemsOf(controle);
    return itens.empty() ? QString() : itens.front()->text;
}

// Made without a note, so what the report says about the invoice can only come from the event.
TEST(DanfeEvento, CorrectionLetterPrintsOneLinePerCorrection)
{
    const TEventoDANFE e = Evento(teCCe);
    Relatorio r(e);
    const ReportDocument doc = r.doc();
    EXPECT_EQ(Texto(doc, QStringLiteral("rllTitulo")), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllDescricaoEvento")), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    // One semicolon, two lines: "Onde se lê rua A" and " leia-se rua B", without the semicolon
    // itself.
    EXPECT_EQ(Linhas(doc, QStringLiteral("rlmCorrecao")), (QStringList{"Onde se lê rua A", " leia-se rua B"}));
    // Three lines from one semicolon: the text also breaks before the item "I - ", and there the
    // blank in front of it is dropped.
    EXPECT_EQ(Linhas(doc, QStringLiteral("rlmCondUso")),
              (QStringList{"A Carta de Correcao e disciplinada", " observadas:", "I - as variaveis"}));
    // The event does carry a justification, but a correction letter must not print it.
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("rlmJustificativa")).empty());
    // The note's data comes from the key.
    EXPECT_EQ(Texto(doc, QStringLiteral("rllModelo")), QStringLiteral("55"));
    // In the key 35 1806 12345678000195 55 001 000000123 ..., the three digits after the model are
    // the series and the next nine the number.
    EXPECT_EQ(Texto(doc, QStringLiteral("rllSerie")), QStringLiteral("001"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllNumNFe")), QStringLiteral("000.000.123"));
    // Month and year only, from the 1806 in the key; the key holds no day, so a full date cannot
    // be shown.
    EXPECT_EQ(Texto(doc, QStringLiteral("rllEmissao")), QStringLiteral("06/18"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllChave")), QStringLiteral("3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllTipoAmbiente")), QStringLiteral("PRODUÇÃO"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllTipoEvento")), QStringLiteral("110110"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllStatus")), QStringLiteral("135 - Evento registrado e vinculado a NF-e"));
    EXPECT_EQ(Texto(doc, QStringLiteral("rllDataHoraRegistro")), QStringLiteral("20/06/2018 09:00:05"));
}

// Goes through the event types with and without a note, since title and description depend on the
// type alone while the issuer and recipient bands depend on the note alone.
TEST(DanfeEvento, TitlesAndBandsByEventType)
{
    TNFe nota;
    PreencherNota(nota, 1);
    // The type, the title expected in both places, and whether the justification must be printed.
    struct Caso { TfisTpEvento tipo; QString titulo; bool justificativa; };
    // The two types that ask for a reason, the cancellation and the operation not carried out,
    // have the justification. EPEC has no title of its own and gets the general one.
    const Caso casos[] = {
        {teCancelamento, QStringLiteral("CANCELAMENTO DE NF-E"), true},
        {teManifDestConfirmacao, QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"), false},
        {teManifDestCiencia, QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"), false},
        {teManifDestDesconhecimento, QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"), false},
        {teManifDestOperNaoRealizada, QStringLiteral("OPERAÇÃO NÃO REALIZADA"), true},
        {teEPEC, QStringLiteral("NOME DO EVENTO"), false},
    };
    for (const Caso& c : casos) {
        const TEventoDANFE e = Evento(c.tipo);
        // The list's type is written out because nullptr and &nota have different types, from
        // which it could not be deduced.
        for (const TNFe* n : std::initializer_list<const TNFe*>{nullptr, &nota}) {
            Relatorio r(e, n);
            const ReportDocument doc = r.doc();
            EXPECT_EQ(Texto(doc, QStringLiteral("rllTitulo")), c.titulo) << int(c.tipo);
            EXPECT_EQ(Texto(doc, QStringLiteral("rllDescricaoEvento")), c.titulo) << int(c.tipo);
            // The event has a correction text for all these types, yet none of them may print it.
            EXPECT_TRUE(doc.itemsOf(QStringLiteral("rlmCorrecao")).empty()) << int(c.tipo);
            // The issuer and recipient bands only with a note.
            EXPECT_EQ(doc.itemsOf(QStringLiteral("rllRazaoEmitente")).empty(), n == nullptr) << int(c.tipo);
            EXPECT_EQ(doc.itemsOf(QStringLiteral("rllRazaoDestinatario")).empty(), n == nullptr) << int(c.tipo);
            if (c.justificativa)
                EXPECT_EQ(Linhas(doc, QStringLiteral("rlmJustificativa")),
                          QStringList{QStringLiteral("Cancelamento por erro de digitação")}) << int(c.tipo);
            if (n) {
                // The note supplies the issuer's data, printed with its punctuation:
                // 12345678000195 becomes 12.345.678/0001-95.
                EXPECT_EQ(Texto(doc, QStringLiteral("rllCNPJEmitente")), QStringLiteral("12.345.678/0001-95"));
                EXPECT_EQ(Texto(doc, QStringLiteral("rllCEPEmitente")), QStringLiteral("01310-100"));
                EXPECT_EQ(Texto(doc, QStringLiteral("rllEnderecoEmitente")), QStringLiteral("Rua das Flores, 100"));
                // The recipient here is a person, so the same control shows an 11-digit CPF in its
                // own format.
                EXPECT_EQ(Texto(doc, QStringLiteral("rllCNPJDestinatario")), QStringLiteral("529.982.247-25"));
            }
        }
    }
}

// Two reports over the same event, one with the system and user fields left as they start and one
// with both filled, so that nothing but these fields explains the difference.
TEST(DanfeEvento, FooterShowsSystemAndUserOnlyWhenGiven)
{
    const TEventoDANFE e = Evento(teCancelamento);
    Relatorio vazio(e);
    ReportDocument doc = vazio.doc();
    // An empty value drops the item altogether instead of printing a label with nothing after it.
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("rllSistema")).empty());
    EXPECT_TRUE(doc.itemsOf(QStringLiteral("rllDataHoraImpressao")).empty());
    Relatorio cheio(e);
    cheio.f.FSsitema = QStringLiteral("Korva");
    cheio.f.FUsuario = QStringLiteral("ana");
    doc = cheio.doc();
    EXPECT_EQ(Texto(doc, QStringLiteral("rllSistema")), QStringLiteral("Korva"));
    const QString usuario = Texto(doc, QStringLiteral("rllDataHoraImpressao"));
    // The moment of printing changes with each run, so just the fixed start and the user's name at
    // the end are compared.
    EXPECT_TRUE(usuario.startsWith(QStringLiteral("DATA / HORA DA IMPRESSÃO: "))) << usuario.toStdString();
    EXPECT_TRUE(usuario.endsWith(QStringLiteral(" - ana")));
}

// Goes all the way to a file: the text is taken out with pdftotext and the bar code read from the
// page, which proves that it can be scanned and not merely that it was drawn.
TEST(DanfeEvento, PdfBarCodeReadsBackAsTheKey)
{
    if (!ProgramaDisponivel(QStringLiteral("pdftotext")) || !ProgramaDisponivel(QStringLiteral("zbarimg"))
        || !ProgramaDisponivel(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "pdftotext, pdftoppm ou zbarimg não instalado";
    QTemporaryDir pasta;
    const TEventoDANFE e = Evento(teCCe);
    const QString pdf = pasta.filePath(QStringLiteral("evento.pdf"));
    // No note is passed, so the key in the bar code comes from the event's chNFe.
    TfrlDANFeEventoRLRetrato::SavePDF(nullptr, e, QString(), QString(), pdf, QStringLiteral("Korva"), QString(),
                                      nfArial, true, 0.7, 0.7, 0.7, 0.7);
    // KORVA_DANFE_PDF_DIR keeps a copy for a look at the page.
    if (const QString copia = qEnvironmentVariable("KORVA_DANFE_PDF_DIR"); !copia.isEmpty())
        QFile::copy(pdf, copia + QStringLiteral("/evento.pdf"));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("leia-se rua B")));
    // Must be the bare 44 digits, without the blanks the key has in its printed text.
    EXPECT_EQ(CodigoDeBarrasPdf(pdf, pasta.path()), kChave);
}

// Runs one report object with changing options, because the font is applied at each generation and
// must not build up from one to the next.
TEST(DanfeEvento, FontRulesAndValueMarks)
{
    const TEventoDANFE e = Evento(teCancelamento);
    Relatorio r(e);
    r.f.FNomeFonte = nfCourierNew;
    // Bold applies to the values; the captions, whose names end in _Titulo, stay regular.
    r.f.FNegrito = true;
    ReportDocument doc = r.doc();
    // These pointers lead into doc, so they are to be used before doc is assigned again below.
    const ReportItem* valor = doc.itemsOf(QStringLiteral("rllStatus")).front();
    const ReportItem* titulo = doc.itemsOf(QStringLiteral("rllStatus_Titulo")).front();
    EXPECT_EQ(valor->font.family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(valor->font.bold());
    EXPECT_FALSE(titulo->font.bold());
    // Courier New prints one point smaller than Arial: 7 here against 8 at the end of the test.
    EXPECT_DOUBLE_EQ(valor->font.pointSizeF(), 7);
    // A second run keeps the designed sizes.
    doc = r.doc();
    // Had the reduction been taken from the size left by the first run, the second would give 6.
    EXPECT_DOUBLE_EQ(doc.itemsOf(QStringLiteral("rllStatus")).front()->font.pointSizeF(), 7);
    // Going back to Arial on the same object must restore the full size and the regular weight.
    r.f.FNomeFonte = nfArial;
    r.f.FNegrito = false;
    doc = r.doc();
    EXPECT_EQ(doc.itemsOf(QStringLiteral("rllStatus")).front()->font.family(), QStringLiteral("Arial"));
    EXPECT_FALSE(doc.itemsOf(QStringLiteral("rllStatus")).front()->font.bold());
    EXPECT_DOUBLE_EQ(doc.itemsOf(QStringLiteral("rllStatus")).front()->font.pointSizeF(), 8);
}

// ---- Voiding report

TInutilizacaoDANFE Inutilizacao(TfisTipoAmbiente tpAmb)
{
    TInutilizacaoDANFE i;
    // State 35, year 18, the CNPJ, model 55, series 001, then the first and last numbers as nine
    // digits each: 000000100 and 000000105. The same values are repeated in the fields below and
    // must agree with it.
    i.ID = QStringLiteral("ID35181234567800019555001000000100000000105");
    // The data goes into the authority's reply, which is where the report takes the number range,
    // the status and the protocol from.
    auto& r = i.RetInutNFe;
    r.tpAmb = tpAmb;
    r.cStat = 102;
    r.xMotivo = QStringLiteral("Inutilização de número homologado");
    r.cUF = 35;
    r.ano = 18;
    r.Modelo = 55;
    r.Serie = 1;
    r.nNFIni = 100;
    r.nNFFin = 105;
    r.xJust = QStringLiteral("Numeração pulada por falha do sistema");
    r.nProt = QStringLiteral("135180000077777");
    r.dhRecbto = TDateTime(QDate(2018, 6, 21), QTime(8, 0, 0));
    return i;
}

// Covers the voiding report without a note first, as a document, and then saved together with one,
// when the PDF's title and data name that note.
TEST(DanfeInutilizacao, HomologationRangeAndFooter)
{
    const TInutilizacaoDANFE inut = Inutilizacao(taHomologacao);
    struct Caso { QString sistema, usuario, rodape; };
    // With neither system nor user the standard text is printed. With just a system the separator
    // remains, so the footer ends in "Korva - " with a blank.
    const Caso casos[] = {
        {QString(), QString(), TfrmNFeDAInutRLRetrato::TextoSistemaPadrao()},
        {QStringLiteral("Korva"), QString(), QStringLiteral("Korva - ")},
        {QStringLiteral("Korva"), QStringLiteral("ana"), QStringLiteral("Korva - ana")},
    };
    for (const Caso& c : casos) {
        // A new report for each case, so that no footer text is left over from the one before.
        TfrmNFeDAInutRLRetrato f;
        // Only the address is kept, so the voiding data must stay alive until Gerar has finished.
        f.FVIVaVEd = &inut;
        f.FSistema = c.sistema;
        f.FUsuario = c.usuario;
        const ReportDocument doc = f.Gerar();
        ASSERT_EQ(doc.pageCount(), 1);
        // The plain title, as no note is given; with a note its number is added, as checked at the
        // end of the test.
        EXPECT_EQ(doc.title, QStringLiteral("Inutilização"));
        EXPECT_EQ(Texto(doc, QStringLiteral("rllTipoAmbiente")), QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"));
        EXPECT_EQ(Texto(doc, QStringLiteral("rllNumeracao")), QStringLiteral("100 a 105"));
        EXPECT_EQ(Texto(doc, QStringLiteral("rllStatus")), QStringLiteral("102 - Inutilização de número homologado"));
        // The protocol number and the moment the authority received the request share one control.
        EXPECT_EQ(Texto(doc, QStringLiteral("rllProtocolo")), QStringLiteral("135180000077777 21/06/2018 08:00:00"));
        EXPECT_EQ(Texto(doc, QStringLiteral("rllSistema")), c.rodape);
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E")));
        EXPECT_TRUE(doc.itemsOf(QStringLiteral("rlb_02_Emitente")).empty());
    }
    TfrmNFeDAInutRLRetrato f;
    const TInutilizacaoDANFE producao = Inutilizacao(taProducao);
    f.FVIVaVEd = &producao;
    EXPECT_EQ(Texto(f.Gerar(), QStringLiteral("rllTipoAmbiente")), QStringLiteral("PRODUÇÃO"));
    // Checked after Gerar has run. A voiding is a single record whatever its range: 100 to 105
    // covers six numbers but gives one row.
    ASSERT_TRUE(f.cdsItens);
    EXPECT_EQ(f.cdsItens->rowCount(), 1);

    // Saved with a note, the PDF carries the note's title.
    if (ProgramaDisponivel(QStringLiteral("pdfinfo"))) {
        QTemporaryDir pasta;
        TNFe nota;
        PreencherNota(nota, 1);
        const QString pdf = pasta.filePath(QStringLiteral("inut.pdf"));
        TfrmNFeDAInutRLRetrato::SavePDF(producao, QString(), pdf, QString(), QString(), 0.7, 0.7, 0.7, 0.7, &nota);
        // The -meta option prints the document's metadata, where the title and the note's data are
        // looked for.
        const QString info = Rodar(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        EXPECT_TRUE(info.contains(QStringLiteral("Inutilização - Nota fiscal nº 000.000.123"))) << info.toStdString();
        // The recipient's document appears here as bare digits, unlike the punctuated form on the
        // printed pages.
        EXPECT_TRUE(info.contains(QStringLiteral("Número:000.000.123; Data de emissão: 15/06/2018; Destinatário: "
                                                 "Maria da Silva; CNPJ: 52998224725")));
    }
}

// ---- Through the report printer

class ImpressoraComEventos : public REVAzAZaDANFeRL {
public:
    // Filled by the test and returned by the overrides below, in place of what the linked
    // component would supply. The printing code that asks for them is the real one.
    std::vector<TEventoDANFE> eventos;
    TInutilizacaoDANFE inutilizacao;

protected:
    // Returns a copy, so what the printer does with its list cannot change the test's own.
    std::vector<TEventoDANFE> EventosDoComponente() const override { return eventos; }
    TInutilizacaoDANFE InutilizacaoDoComponente() const override { return inutilizacao; }
};

// Follows the same events through preview and PDF, then does the same with a voiding. The previews
// are gathered in previas over the whole test, so their count also shows which calls opened a
// window.
TEST(DanfeEvento, ThePrinterMatchesEachEventWithItsLoadedNote)
{
    ScopedScriptedDialogs dialogs;
    std::vector<ReportDocument> previas;
    // Stands in for the user: when a dialog is about to be shown, its document is kept if it is a
    // preview, and the answer 1 closes it at once. Without this the test would wait for someone to
    // close the window.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* w = dynamic_cast<ReportPreviewWindow*>(d))
            previas.push_back(w->document());
        return 1;
    };
    REVAzAZa nfe;
    ImpressoraComEventos danfe;
    danfe.SetZUZuNFe(&nfe);
    PreencherNota(nfe.NotasFiscais().Add().NFe, 1);
    // The same key except for the number, 999 instead of 123, so it belongs to no loaded note.
    const QString outra = QStringLiteral("35180612345678000195550010000009991000001234");
    danfe.eventos = {Evento(teCCe), Evento(teCancelamento, outra)};
    danfe.TipoDANFE = tiSimplificado;  // events print on the event report whatever the type
    danfe.ImprimirEVENTO();
    // One preview per event, in the order of the list. It is fatal because the next lines read
    // both by position.
    ASSERT_EQ(previas.size(), 2u);
    // The match is made by key: the first event has a loaded note and shows its issuer, the second
    // has none and is still printed, without that band.
    EXPECT_EQ(Texto(previas[0], QStringLiteral("rllRazaoEmitente")), QStringLiteral("Festa Alegre Buffet Ltda"));
    EXPECT_TRUE(previas[1].itemsOf(QStringLiteral("rllRazaoEmitente")).empty());
    EXPECT_EQ(Texto(previas[1], QStringLiteral("rllTitulo")), QStringLiteral("CANCELAMENTO DE NF-E"));

    QTemporaryDir pasta;
    danfe.SetPathPDF(pasta.path());
    danfe.ImprimirEVENTOPDF();
    // Each event gets its own file, named by the event's id without the "ID", so several events
    // never write to the same one.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("110110") + kChave + QStringLiteral("01-procEventoNFe.pdf"))));
    // After a run over several events the property holds the path of the last one, here the
    // cancellation, 110111.
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath(QStringLiteral("110111") + outra + QStringLiteral("01-procEventoNFe.pdf")));
    EXPECT_TRUE(QFile::exists(danfe.ArquivoPDF()));

    danfe.inutilizacao = Inutilizacao(taProducao);
    danfe.ImprimirINUTILIZACAOPDF();
    // Named by the same rule: the voiding's ID without its first two letters.
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath(QStringLiteral("35181234567800019555001000000100000000105-procInutNFe.pdf")));
    EXPECT_TRUE(QFile::exists(danfe.ArquivoPDF()));
    danfe.ImprimirINUTILIZACAO();
    // Three and not more: the two event previews and this one. The PDF calls in between opened no
    // window.
    ASSERT_EQ(previas.size(), 3u);
    EXPECT_EQ(Texto(previas[2], QStringLiteral("rllNumeracao")), QStringLiteral("100 a 105"));
}

// The report printer's view of the component's events, as the reports print them.
class ImpressoraDeEventos : public REVAzAZaDANFeRL {
public:
    using REVAzAZaDANFeRL::EventosDoComponente;
};

// On a computer in another zone an event sent from here prints its moment as its XML carries
// it, in the authority's state time (01:30 in UTC on 16 June is 22:30 on 15 June in São
// Paulo); an event read from its file prints the digits it came with.
TEST(DanfeEvento, TheEventsMomentPrintsAsItsXmlCarriesIt)
{
    const FusoDoSistema utc("UTC");
    REVAzAZa nfe;
    ImpressoraDeEventos danfe;
    danfe.SetZUZuNFe(&nfe);
    // A reference into the component's own list, valid until the list is cleared further down.
    TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.Add();
    item.InfEvento.chNFe = kChave;
    // The authority's state sets the zone: 35 is São Paulo, three hours behind UTC on this date.
    item.InfEvento.SetcOrgao(35);
    item.InfEvento.tpEvento = teCCe;
    item.InfEvento.nSeqEvento = 1;
    item.InfEvento.dhEvento = TDateTime(QDate(2018, 6, 16), QTime(1, 30, 0));
    // Settles first that the XML has the converted time; otherwise the comparison with the print
    // would prove nothing.
    ASSERT_TRUE(item.InfEvento.DhEventoXML().startsWith(QStringLiteral("2018-06-15T22:30:00")));
    std::vector<TEventoDANFE> eventos = danfe.EventosDoComponente();
    ASSERT_EQ(eventos.size(), 1u);
    // Relatorio keeps the address of this element, so enviado must not be used once eventos is
    // assigned again.
    Relatorio enviado(eventos[0]);
    EXPECT_EQ(Texto(enviado.doc(), QStringLiteral("rllEmissaoEvento")), QStringLiteral("15/06/2018 22:30:00"));

    // Ends the life of item; from here the component is filled from XML alone.
    nfe.EventoNFe().Evento.Clear();
    ASSERT_TRUE(nfe.EventoNFe().LerXMLFromString(
        QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
                       "<infEvento Id=\"ID110110%101\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ>"
                       "<chNFe>%1</chNFe><dhEvento>2018-06-16T01:30:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                       "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                       "<descEvento>Carta de Correcao</descEvento><xCorrecao>Correcao do endereco de entrega</xCorrecao>"
                       "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb>"
                       "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
                       "<chNFe>%1</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
                       "<dhRegEvento>2018-06-16T01:30:05-03:00</dhRegEvento><nProt>135180000000001</nProt></infEvento>"
                       "</retEvento></procEventoNFe>")
            .arg(kChave)));
    ASSERT_EQ(nfe.EventoNFe().Evento.Count(), 1);
    // The digits and the offset stay as they were read. Converting them to the computer's zone
    // would give 04:30 in UTC.
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).InfEvento.DhEventoXML(), QStringLiteral("2018-06-16T01:30:00-03:00"));
    eventos = danfe.EventosDoComponente();
    ASSERT_EQ(eventos.size(), 1u);
    Relatorio lido(eventos[0]);
    // 01:30 on the 16th as in the file, neither moved back three hours like the event sent above
    // nor forward to UTC.
    EXPECT_EQ(Texto(lido.doc(), QStringLiteral("rllEmissaoEvento")), QStringLiteral("16/06/2018 01:30:00"));
}

// Uses the report printer as it is, with no overrides, so the event and the voiding really come
// from the linked component.
TEST(DanfeEvento, TheReportPrinterReadsTheComponentsEventsAndVoiding)
{
    REVAzAZa nfe;
    REVAzAZaDANFeRL danfe;
    danfe.SetZUZuNFe(&nfe);
    QTemporaryDir pasta;
    danfe.SetPathPDF(pasta.path());
    PreencherNota(nfe.NotasFiscais().Add().NFe, 1);
    TInfEventoCollectionItem& item = nfe.EventoNFe().Evento.Add();
    // The id is set by hand because the name of the PDF is taken from it.
    item.InfEvento.id = QStringLiteral("ID110110") + kChave + QStringLiteral("01");
    item.InfEvento.chNFe = kChave;
    item.InfEvento.tpEvento = teCCe;
    item.InfEvento.nSeqEvento = 1;
    item.InfEvento.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    item.RetInfEvento.cStat = 135;
    item.RetInfEvento.nProt = QStringLiteral("135180000000001");
    danfe.ImprimirEVENTOPDF();
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath(QStringLiteral("110110") + kChave + QStringLiteral("01-procEventoNFe.pdf")));
    EXPECT_TRUE(QFile::exists(danfe.ArquivoPDF()));

    // A stored voiding read into the component names the voiding PDF.
    const QString id = QStringLiteral("ID35181234567800019555001000000100000000105");
    // The read has to succeed before printing, or the file name checked below would have no ID to
    // come from.
    ASSERT_TRUE(nfe.InutNFe().LerXMLFromString(
        QStringLiteral("<ProcInutNFe versao=\"4.00\"><inutNFe versao=\"4.00\"><infInut Id=\"%1\"><tpAmb>1</tpAmb>"
                       "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>18</ano><CNPJ>12345678000195</CNPJ><mod>55</mod><serie>1</serie>"
                       "<nNFIni>100</nNFIni><nNFFin>105</nNFFin><xJust>Numeracao pulada por erro</xJust></infInut></inutNFe>"
                       "<retInutNFe versao=\"4.00\"><infInut><tpAmb>1</tpAmb><verAplic>SP</verAplic><cStat>102</cStat>"
                       "<xMotivo>Inutilizacao homologada</xMotivo><cUF>35</cUF><ano>18</ano><CNPJ>12345678000195</CNPJ>"
                       "<mod>55</mod><serie>1</serie><nNFIni>100</nNFIni><nNFFin>105</nNFFin>"
                       "<dhRecbto>2018-06-15T10:00:00-03:00</dhRecbto><nProt>135180000000009</nProt></infInut></retInutNFe>"
                       "</ProcInutNFe>")
            .arg(id)));
    danfe.ImprimirINUTILIZACAOPDF();
    // mid(2) drops the "ID", which leaves the 41 digits of the voiding as the start of the file
    // name.
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath(id.mid(2) + QStringLiteral("-procInutNFe.pdf")));
    EXPECT_TRUE(QFile::exists(danfe.ArquivoPDF()));
}

}  // namespace
