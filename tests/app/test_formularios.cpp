// The forms of the program's table open from their ribbon actions as pages of the main
// window on a 1366 x 768 screen, and fit the page area. With KORVA_SHOTS set each page is
// saved there as a picture.
#include "tests/shell/ShellFixture.h"

#include <QApplication>

#include "fiscal/IntegradorFiscalProprio.h"
#include "platform/IntegradorFiscal.h"
#include "platform/Screenshot.h"
#include "events/uCalendarioDaAgendaEventos.h"
#include "shell/FormFactory.h"
#include "formparts/uConsultaCliente.h"
#include "shell/base/uFormBase.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"

// Declared by hand, so the name and empty parameter list must match the definition or the tests do
// not link. Each test calls it before it touches the form factory or opens an action, which lets
// any one of them run alone; repeated calls in one process must therefore be harmless.
void RegistraFormularios();

namespace {

// Adds nothing to ShellTest. The separate name gives these tests a suite of their own, so a gtest
// filter of "FormulariosDoPrograma.*" picks out just them.
class FormulariosDoPrograma : public ShellTest {};

// Runs one table of cases through the same round: open by action, check class and size, start a
// new record, walk its tabs, cancel, close. Each turn must leave no page open, because the next
// one expects a count of exactly 1.
TEST_F(FormulariosDoPrograma, EachActionOpensItsFormAsAPageThatFitsTheScreen)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    // Each row pairs an action with the class its page must report. The class is compared letter
    // by letter, so odd spellings have to stay equal to the class names. Two actions may share a
    // class: "ac_mov_cupom" and "ac_mov_trocas" both give TfNFCupom, and only the NameMenuAction
    // check further down tells them apart.
    const struct { const char* acao; const char* classe; } casos[] = {
        {"ac_cliente", "TfCadCliente_Buffet"},
        {"ac_cad_empresa", "TfCadEmpresa"},
        {"ac_config_empresa", "TfCadEmpresa"},
        {"ac_cad_fornecedor", "TfCadFornecedor"},
        {"ac_pcad_contasbancarias", "TfCadBancoContas"},
        {"ac_mov_talaocheque", "TfCadTalaoCheque"},
        {"ac_mov_lancamentosareceber", "TfLancamentosAReceber"},
        {"ac_mov_lancamentosapagar", "TfLancamentosAPagar"},
        {"ac_cad_produto", "TfCadProduto_buffet"},
        {"ac_cexpr_produtovenda", "TfConsultaProduto"},
        {"ac_pcad_produtomarca", "TfCadProduto_Marca"},
        {"ac_pcad_produtosetor", "TfCadProdutoSetor"},
        {"ac_pcad_produto_ncm_sh", "TfCadProduto_NCM_SH"},
        {"ac_cad_chequepreexterno", "TfCadCheque_Externo"},
        {"ac_cad_vendedor", "TfCadVendedor"},
        {"ac_pcad_regiaovend", "TfCadVendedor_Regiao"},
        {"ac_pcad_canalcontato", "TfCad_CRM_Canal_Contato"},
        {"ac_grauparentesco", "TfCad_CRM_Grau_Parentesco"},
        {"ac_pcad_grauescolar", "TfCad_CRM_Grau_Escolar"},
        {"ac_pcad_formacao", "TfCad_CRM_Formacao"},
        {"ac_pcad_ocupacao", "TfCad_CRM_Ocupacao"},
        {"ac_pcad_ramoatividade", "TfCad_CRM_Ramo_Atividade"},
        {"ac_pcad_ramoatuacao", "TfCad_CRM_Ramo_Atuacao"},
        {"ac_pcad_redesocial", "TfCad_CRM_Rede_Social"},
        {"ac_pcad_empsms", "TfCadEmpresas_SMS"},
        {"ac_chext_depant", "TfControleChequeExterno"},
        {"ac_controletitulos", "TfControleTituloBancarios"},
        {"ac_mov_lancamentosareceber_ant", "TfLancamentosAReceber_Antecipacao"},
        {"ac_mov_cupom", "TfNFCupom"},
        {"ac_mov_trocas", "TfNFCupom"},
        {"ac_mov_nfentrada", "TfNotaFiscal"},
        {"ac_mov_nfsaida", "TfNotaFiscal"},
        {"ac_pcad_seqNFe", "TfCadSequencialNFe"},
        {"ac_mov_orcamento", "TfOrcamento"},
        {"ac_mov_ordemservico", "TfCadOrdemServico"},
        {"ac_proc_balanco", "TfBalanco"},
        {"ac_proc_ajustaestoque", "TfAjustaEstoque"},
        {"ac_mov_consignadovendedor", "TfConsignadoVendedor"},
        {"ac_proc_geraretiquetas", "TfGerarEtiquetaLaserComCodigo"},
        {"ac_eve_agenta", "TfCadAgendamento_Enventos"},
        {"ac_even_pacotes", "TfCadBuffet_Inf_Pacotes"},
        {"ac_eve_pedido", "TfCadBuffet_Inf_Pedido"},
        {"ac_cad_localsalaoevento", "TfCadLocalSalaoEvento"},
        {"ac_tema_evento", "TfCadTemaEvento"},
        {"ac_pcadTipoEvento", "TfCadTipoEvento"},
        {"ac_pcad_buffetinf_unidade", "TfCadBuffet_Inf_UnidadeCardapio"},
        {"ac_pcad_cardadicbuffet", "TfCadBuffet_inf_cadapio_adic"},
    };
    // "Agenda Eventos" asks the calendar first: it is answered with "Abrir Agendamentos".
    dialogs->onShowModal = [](QDialog* d) {
        // The hook receives whatever modal dialog a form raises, but only the calendar is driven.
        // For another dialog the cast gives null and the block is skipped.
        if (auto* cal = qobject_cast<TfCalendarioDaAgendaEventos*>(d)) {
            // A static member, so the zero stays in force for later calendars in this process, not
            // just for this one.
            TfCalendarioDaAgendaEventos::EsperaMs = 0;
            // Shown without a modal loop, since the hook stands in for it. Handling the pending
            // events lets the layout settle before the size hints are read.
            cal->show();
            QApplication::processEvents();
            EXPECT_LE(cal->minimumSizeHint().width(), 1366);
            EXPECT_LE(cal->minimumSizeHint().height(), 768);
            // Calls the button's handler directly, so the choice is made before the hook returns
            // its result.
            cal->bbAbrirAgendamentosClick();
        }
        // The value 1 equals QDialog::Accepted, so other dialogs raised while these forms open are
        // answered as accepted too.
        return 1;
    };
    for (const auto& c : casos) {
        // The checks are the same lines for every case, so the action's name is added to each
        // failure message to show which row failed.
        SCOPED_TRACE(c.acao);
        p.ExecutaAcao(QString::fromLatin1(c.acao));
        QApplication::processEvents();
        // Proves two things at once: the action opened a page, and the previous turn left none
        // behind. An ASSERT ends the whole test, so the rows after a failing one are not tried.
        ASSERT_EQ(p.PageCount(), 1);
        QWidget* pagina = p.ActivePage();
        QWidget* form = p.PageForm(pagina);
        ASSERT_TRUE(form);
        // Reads the class from Qt's meta-object, which names the form's own class only if that
        // class declares Q_OBJECT; otherwise the nearest base that does is reported.
        EXPECT_STREQ(form->metaObject()->className(), c.classe);
        EXPECT_EQ(form->property("NameMenuAction").toString(), QString::fromLatin1(c.acao));
        // Compared with the page widget and not with 1366 x 768, as the page is the room the form
        // really gets inside the main window. A minimum hint above it means the layout cannot
        // shrink enough to fit.
        EXPECT_LE(form->minimumSizeHint().width(), pagina->width());
        EXPECT_LE(form->minimumSizeHint().height(), pagina->height());
        SaveScreenshot(&p, QStringLiteral("pagina_") + QString::fromLatin1(c.acao));
        // Forms not derived from TfFormBase have no ac_incluir to trigger, so for them the round
        // ends with the first picture.
        if (auto* cad = qobject_cast<TfFormBase*>(form)) {
            cad->ac_incluir->trigger();
            QApplication::processEvents();
            SaveScreenshot(&p, QStringLiteral("pagina_") + QString::fromLatin1(c.acao) + QStringLiteral("_ficha"));
            // Every tab of the record page, and each fits the page too.
            for (QTabWidget* abas : form->findChildren<QTabWidget*>()) {
                // isVisibleTo asks about visibility relative to the form, so a tab control inside
                // a part of the form that is hidden at this moment is passed over.
                if (!abas->isVisibleTo(form)) continue;
                for (int i = 0; i < abas->count(); ++i) {
                    // Disabled and hidden tabs are left out because a user could not reach them in
                    // this state.
                    if (!abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
                    abas->setCurrentIndex(i);
                    QApplication::processEvents();
                    // The control's object name and the tab index keep the pictures apart. Tab 0
                    // of a control named PageControlCliente under "ac_cliente" gives
                    // "pagina_ac_cliente_PageControlCliente_0".
                    SaveScreenshot(&p, QStringLiteral("pagina_%1_%2_%3").arg(QString::fromLatin1(c.acao), abas->objectName()).arg(i));
                }
            }
            // Measured again because the form is now in its entry state, which may lay out other
            // widgets than the state checked above.
            EXPECT_LE(form->minimumSizeHint().height(), pagina->height());
            // The new record is abandoned first, so that closing the pages does not meet a form in
            // the middle of an entry.
            cad->ac_cancelar->trigger();
        }
        EXPECT_TRUE(p.FecharPaginas());
    }
}

// The lists of these pages title their columns in words, not with the table's column names.
TEST_F(FormulariosDoPrograma, ListsTitleTheirColumnsInWords)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    // These forms are all expected to derive from TfFormBase, as the check reads their Grid and
    // DsPrinc(). An action added here whose form does not will stop at the ASSERT on the cast.
    for (const char* acao : {"ac_mov_talaocheque", "ac_proc_ajustaestoque", "ac_seg_acessos", "ac_seg_log"}) {
        SCOPED_TRACE(acao);
        p.ExecutaAcao(QString::fromLatin1(acao));
        QApplication::processEvents();
        auto* form = qobject_cast<TfFormBase*>(p.PageForm(p.ActivePage()));
        ASSERT_TRUE(form);
        QTableView* grade = form->Grid;
        auto* modelo = qobject_cast<TDataSetTableModel*>(grade->model());
        // The cast is needed for FieldIndexOfColumn, which a plain Qt model does not have.
        ASSERT_TRUE(modelo);
        int visiveis = 0;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (grade->isColumnHidden(c)) continue;
            ++visiveis;
            // A column's position need not be its field's position, so the model translates it. A
            // negative result means no field stands behind the column; campo is then empty, and
            // the comparison below only requires the title not to be empty.
            const int f = modelo->FieldIndexOfColumn(c);
            const QString campo = f >= 0 ? form->DsPrinc()->Fields(f).FieldName() : QString();
            const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
            // These two fields are exempt, as their names may serve as titles. They have already
            // been counted as visible.
            if (campo == QLatin1String("ID") || campo == QLatin1String("IP")) continue;
            // The two checks catch different slips. For a field VALOR_PAGO, the title "VALOR_PAGO"
            // fails both, while "Valor_Pago" differs from the field name and fails only the
            // underscore check.
            EXPECT_NE(titulo, campo);
            EXPECT_FALSE(titulo.contains(QLatin1Char('_'))) << titulo.toStdString();
        }
        // Without a minimum of three visible columns, a grid with every column hidden would pass,
        // since the loop would have checked nothing.
        EXPECT_GT(visiveis, 2);
        EXPECT_TRUE(p.FecharPaginas());
    }
}

// The company, client and hall forms, which ask for a municipality, offer the "Web" button of
// the municipality download beside it, as the supplier and salesperson forms do.
TEST_F(FormulariosDoPrograma, TheFormsThatAskForAMunicipalityOfferItsDownload)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    // The hook below keeps a reference to this list, so it must exist for as long as the test can
    // open dialogs.
    QStringList abertas;
    dialogs->onShowModal = [&abertas](QDialog* d) {
        abertas << QString::fromLatin1(d->metaObject()->className());
        // Rejected lets the test see which window was asked for without going through with it. The
        // int conversion gives the lambda the same kind of result as the other hooks.
        return int(QDialog::Rejected);
    };
    for (const char* acao : {"ac_cad_empresa", "ac_cliente", "ac_cad_localsalaoevento"}) {
        SCOPED_TRACE(acao);
        // Emptied before the form opens, not just before the click, so a dialog raised by opening
        // the form or starting the record would also show up in the comparison.
        abertas.clear();
        p.ExecutaAcao(QString::fromLatin1(acao));
        QApplication::processEvents();
        auto* form = qobject_cast<TfFormBase*>(p.PageForm(p.ActivePage()));
        ASSERT_TRUE(form);
        // The button is looked for after a new record is started, because it has to be really
        // visible and not merely present in the form.
        form->ac_incluir->trigger();
        QApplication::processEvents();
        QToolButton* web = nullptr;
        // Found by caption and visibility, not by object name. If several buttons match, the last
        // one found is used.
        for (QToolButton* b : form->findChildren<QToolButton*>())
            if (b->text() == QStringLiteral("Web") && b->isVisible()) web = b;
        ASSERT_TRUE(web);
        // A simulated mouse click goes through the button's normal event handling, so a disabled
        // button would open nothing and the list would stay empty.
        QTest::mouseClick(web, Qt::LeftButton);
        // Compares the whole list, so the download window must open exactly once and nothing else
        // may open with it.
        EXPECT_EQ(abertas, QStringList{QStringLiteral("TfIntegraWeb_Korva_Municipios")});
        form->ac_cancelar->trigger();
        EXPECT_TRUE(p.FecharPaginas());
    }
}

// The receipt form keeps the mode it was opened in: each mode's action has a page of its
// own, and choosing an action again brings its page forward.
TEST_F(FormulariosDoPrograma, TheReceiptFormHasOnePagePerMode)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    p.ExecutaAcao(QStringLiteral("ac_mov_cupom"));
    QApplication::processEvents();
    ASSERT_EQ(p.PageCount(), 1);
    QWidget* venda = p.PageForm(p.ActivePage());
    ASSERT_TRUE(venda);
    // "C" marks the sale mode and "T", checked below, the exchange mode. Both pages are of the
    // same class, so this property and the title are what distinguish them.
    EXPECT_EQ(venda->property("ModoCupom").toString(), "C");
    EXPECT_EQ(venda->windowTitle(), QStringLiteral("Venda Cliente"));
    p.ExecutaAcao(QStringLiteral("ac_mov_trocas"));
    QApplication::processEvents();
    // Two pages show that an open page is matched by more than its class; matching by class alone
    // would have brought the sale page forward here.
    ASSERT_EQ(p.PageCount(), 2);
    QWidget* trocas = p.PageForm(p.ActivePage());
    ASSERT_TRUE(trocas);
    EXPECT_NE(trocas, venda);
    EXPECT_EQ(trocas->property("ModoCupom").toString(), "T");
    EXPECT_EQ(trocas->windowTitle(), QStringLiteral("TROCAS/DEVOLUÇÕES"));
    p.ExecutaAcao(QStringLiteral("ac_mov_cupom"));
    QApplication::processEvents();
    EXPECT_EQ(p.PageCount(), 2);
    // Compares the pointer, so the page must be the very same widget and not a fresh one in the
    // same mode that replaced it.
    EXPECT_EQ(p.PageForm(p.ActivePage()), venda);
    // The sale page still reads its own mode after the other action changed the main window's.
    EXPECT_EQ(venda->property("ModoCupom").toString(), "C");
    EXPECT_TRUE(p.FecharPaginas());
}

// The note reports open as pages carrying the note type of their action; the purchase
// suggestion opens as a page too.
TEST_F(FormulariosDoPrograma, TheNoteReportPagesCarryTheirNoteType)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    const struct {
        const char* acao;
        const char* titulo;
    } casos[] = {{"ac_rel_NotasEntrada", "Parâmetros Relatório - Notas Fiscais de \"Entrada\""},
                 {"ac_rel_NotasSaida", "Parâmetros Relatório - Notas Fiscais de \"Saida\""},
                 {"ac_rel_Sugestao", "Relatório de Sugestão de Compra"}};
    // The pages are kept open from turn to turn, unlike in the tests that close them each time, so
    // the expected count runs 1, 2, 3.
    int paginas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        p.ExecutaAcao(QString::fromLatin1(c.acao));
        QApplication::processEvents();
        // The increment is fine inside the macro because gtest evaluates each argument once. The
        // dialogs' texts are added to the message, since a dialog shown in place of the page can
        // explain a wrong count.
        ASSERT_EQ(p.PageCount(), ++paginas) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
        QWidget* w = p.PageForm(p.ActivePage());
        ASSERT_TRUE(w);
        // The titles hold accented letters, so they are read as UTF-8; fromLatin1, used for the
        // plain action names, would garble them.
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
    }
    // Each type's page is brought forward again.
    p.ExecutaAcao(QStringLiteral("ac_rel_NotasEntrada"));
    EXPECT_EQ(p.PageCount(), 3);
    // The last report opened was the purchase suggestion, so this title shows that the active page
    // changed, while the count of 3 shows that no page was added.
    EXPECT_EQ(p.PageForm(p.ActivePage())->windowTitle(), QString::fromUtf8("Parâmetros Relatório - Notas Fiscais de \"Entrada\""));
    EXPECT_TRUE(p.FecharPaginas());
}

// The modal windows opened by buttons of the list forms (and the municipality download of
// the registration forms): registered under the names the forms open them by, and fitting
// the screen.
TEST_F(FormulariosDoPrograma, TheBatchSettlementWindowsAreRegisteredAndFitTheScreen)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    // The names are the strings the factory is asked for, so a typing slip in one shows up here as
    // a form that is not registered. The main window is not shown in this test, as it serves only
    // as the parent.
    for (const char* classe : {"TfLancamentosAReceber_BaixaEmLote", "TfLancamentosAPagar_BaixaEmLote", "TfIntegraWeb_Korva_Municipios",
                               "TfTransferirLoteCliente", "TfCalcularValorPresente", "TfReajusteIGPM", "TfRenegociarDivida",
                               "TfrmRefinanciamento", "TfConsultaRefinanciamento", "TfMostrar_Dados_Lotes_QuitadosAmortizados", "TfSMSMassa", "TfParamRelLancamentosAReceber",
                               "TfParamRelLancamentosAPagar", "TfParamRelCupomVenda", "TfParamRelCaixaTesouraria", "TfParamRelAcompanhamentoCliente",
                               "TfParamRelAcompanhamentoFornecedor", "TfParamRelSMS",
                               "TfParamRelAniversariantes", "TfParamRelProdutos", "TfParamRelCheque_Externo", "TfParamRelCobranca",
                               "TFCabecalhoImpressoraTermica", "TfConfigurarImpDR700", "TfConfigMP20",
                               "TfParamRelAnaliticoCreditoDebito_Buffet", "TfParamRelPlanoContasAdmin", "TfParamRel_Pedido_Venda_Buffet",
                               "TfParamRel_Pedido_Venda_Buffet_Comissao", "TfParamRelComissoes", "TfParamRelVendasAdm", "TfParamRelOrcamentoVenda",
                               "TfParamRelComprasAdm", "TfParamRelSusgestaoCompra", "TfParamRelNotasEntrada",
                               // the client listings and client analysis
                               "TfParamRelClientes",
                               // the fiscal-pack and integrator processing windows
                               "TfProgresso_NFe_NFCe", "TfProgresso_NFe_NFCe_Vinco",
                               // the TXT export of several receipts, opened by the receipt form
                               "TfrmGerarTXTVariasNotas",
                               // the import of supplier NF-e files
                               "TfrmImportaXMLNfe",
                               // the entry note's payment step, opened by the invoice's closing
                               "TfNFEntradaEfetuaPagto"}) {
        SCOPED_TRACE(classe);
        ASSERT_TRUE(FormFactory::HasForm(QString::fromLatin1(classe)));
        // The window has p as its parent but is owned by the pointer. It is deleted at the end of
        // each turn, which also takes it off p's list of children, so p does not delete it a
        // second time.
        std::unique_ptr<QWidget> w(FormFactory::Create(QString::fromLatin1(classe), &p));
        ASSERT_TRUE(w);
        EXPECT_STREQ(w->metaObject()->className(), classe);
        EXPECT_LE(w->minimumSizeHint().width(), 1366);
        // The limit is 30 pixels below the screen's 768, so a window needing 750 fails even though
        // it is shorter than the screen.
        EXPECT_LE(w->minimumSizeHint().height(), 738);
        // The minimum hint says how far a window can shrink, size() how large it starts. A window
        // may pass the first and still be created too tall, so both are checked.
        EXPECT_LE(w->size().width(), 1366);
        EXPECT_LE(w->size().height(), 738);
        SaveScreenshot(w.get(), QStringLiteral("janela_") + QString::fromLatin1(classe));
    }
}

// Behind the integrator window the program puts its own integrator, with the receipts and the
// invoice-form notes it issues.
TEST_F(FormulariosDoPrograma, TheProgramGivesTheIntegratorWindowItsOwnIntegrator)
{
    // Emptied first, so that finding it set two lines later proves RegistraFormularios did it and
    // not an earlier test. The function gives access to one shared slot, which is why it can be
    // assigned to.
    FabricaIntegradorFiscal() = nullptr;
    RegistraFormularios();
    EXPECT_TRUE(bool(FabricaIntegradorFiscal()));
    // A factory that is set could still return nothing, so one integrator is really asked for.
    std::unique_ptr<IIntegradorFiscal> c = NovoIntegradorFiscal();
    EXPECT_TRUE(c);
    // Only checks that both documents have a Preencher to call; neither is called, so what they
    // fill in is not covered here.
    EXPECT_TRUE(bool(IntegradorFiscalProprio::DocumentoCupom().Preencher));
    EXPECT_TRUE(bool(IntegradorFiscalProprio::DocumentoNota().Preencher));
    // Leaves the shared slot empty, so this test's factory does not carry over into whatever runs
    // next.
    FabricaIntegradorFiscal() = nullptr;
}

// The general client form, opened from "&Clientes" of the client lookup in a window of its own:
// registered, wired to the lookup, and each of its record tabs fits the screen.
TEST_F(FormulariosDoPrograma, TheGeneralClientFormOpensFromTheLookupAndFitsTheScreen)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(FormFactory::HasForm(QStringLiteral("TfCadClienteDizimista")));
    ASSERT_TRUE(FormFactory::HasForm(QStringLiteral("TfIntegraWeb_Korva_Municipios")));
    // Only checks that the lookup has something to call. The form itself is created through the
    // factory below, so the lookup's call is not carried out.
    ASSERT_TRUE(static_cast<bool>(TfConsultaCliente::AbreCadastroClientes()));
    // With no parent the form is a window of its own, and the pointer is its sole owner.
    std::unique_ptr<QWidget> w(FormFactory::Create(QStringLiteral("TfCadClienteDizimista"), nullptr));
    ASSERT_TRUE(w);
    w->resize(1366, 738);
    w->show();
    QApplication::processEvents();
    EXPECT_LE(w->minimumSizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 738);
    SaveScreenshot(w.get(), QStringLiteral("janela_TfCadClienteDizimista"));
    auto* cad = qobject_cast<TfFormBase*>(w.get());
    ASSERT_TRUE(cad);
    // Calls the handler itself instead of triggering the action as the page tests do. The cancel
    // handler below ends the entry the same way.
    cad->ac_incluirExecute();
    QApplication::processEvents();
    // Covers tabs 0 and 1 of PaginaExtra by fixed number, so a third tab would need this limit
    // raised to be checked.
    for (int i = 0; i < 2; ++i) {
        cad->PaginaExtra->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_LE(w->minimumSizeHint().height(), 738) << i;
        SaveScreenshot(w.get(), QStringLiteral("janela_TfCadClienteDizimista_%1").arg(i));
    }
    cad->ac_cancelarExecute();
    // Clears the shared callable, so the lookup is not left wired once this test ends.
    TfConsultaCliente::AbreCadastroClientes() = nullptr;
}


// What the forms show is spelt right: every caption, title, tab, hint and action text of these
// pages, in each state a user meets them in, is free of the misspellings once found there.

QStringList TextosDaTela(QWidget* raiz)
{
    // findChildren returns descendants only, so the root's own title and tooltip are taken here.
    QStringList t{raiz->windowTitle(), raiz->toolTip()};
    // Hidden descendants are included as well. Callers still collect again after each change of
    // state, because a form may alter its texts as it goes. Empty and repeated texts are kept,
    // which does no harm to the searches made on the list.
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        t << w->toolTip() << w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w)) t << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) t << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) t << g->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) t << e->placeholderText();
        // Tab captions and their tooltips are held by the tab control, not by the page widgets, so
        // they need a loop of their own.
        if (auto* a = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < a->count(); ++i) t << a->tabText(i) << a->tabToolTip(i);
        // Takes the actions attached to each widget, which may be owned by an object outside the
        // root. The loop after this one takes those owned under the root, attached or not; an
        // action that is both appears twice.
        for (QAction* a : w->actions()) t << a->text() << a->toolTip();
    }
    for (QAction* a : raiz->findChildren<QAction*>()) t << a->text() << a->iconText() << a->toolTip();
    return t;
}

// Fragments are matched inside longer texts, with case respected, so none may occur within a
// correct word. "Internt" is fine because "Internet" does not contain it, whereas "Intern" would
// flag every correct "Internet".
const QStringList kErros{QStringLiteral("Internt"),      QStringLiteral("comunição"),   QStringLiteral("Pagamaneto"),
                         QStringLiteral("Mostar Saldo"), QStringLiteral("correte"),     QStringLiteral("Ùltimo"),
                         QStringLiteral("Listegem"),     QStringLiteral("dédito"),      QStringLiteral("Demostrativo"),
                         QStringLiteral("Cadastrasdos"), QStringLiteral("Etiqutas"),    QStringLiteral("válidada"),
                         QStringLiteral("CINQÜENTA"),    QStringLiteral("Adminstrativo")};

// Returns the full text in which a fragment was found, so that a failure shows the caption to look
// for. A text holding two of the fragments is listed twice.
QStringList ErrosEm(const QStringList& textos)
{
    QStringList achados;
    for (const QString& t : textos)
        for (const QString& e : kErros)
            if (t.contains(e)) achados << t;
    return achados;
}

TEST_F(FormulariosDoPrograma, TheFormsShowTheirCaptionsSpeltRight)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    // Dialogs are turned down here, so each form is read in the state it has when nothing was
    // chosen in them.
    dialogs->onShowModal = [](QDialog*) { return int(QDialog::Rejected); };
    // Collects the texts of all the forms, because the correct spellings checked after the loop
    // are spread over several of them.
    QStringList vistos;
    for (const char* acao : {"ac_cliente", "ac_cad_fornecedor", "ac_pcad_tipopagamento", "ac_mov_ordemservico", "ac_proc_geraretiquetas",
                             "ac_mov_cupom", "ac_mov_talaocheque", "ac_pcad_contasbancarias", "ac_cad_chequepreexterno"}) {
        SCOPED_TRACE(acao);
        p.ExecutaAcao(QString::fromLatin1(acao));
        QApplication::processEvents();
        QWidget* form = p.PageForm(p.ActivePage());
        ASSERT_TRUE(form);
        QStringList textos = TextosDaTela(form);
        if (auto* cad = qobject_cast<TfFormBase*>(form)) {
            // Every tab of the page, each showing its own toolbar.
            for (QTabWidget* abas : form->findChildren<QTabWidget*>()) {
                if (!abas->isVisibleTo(form)) continue;
                for (int i = 0; i < abas->count(); ++i) {
                    if (!abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
                    abas->setCurrentIndex(i);
                    QApplication::processEvents();
                    // The whole form is read again for each tab, not just the tab's page, as
                    // changing tabs can also change captions outside it.
                    textos << TextosDaTela(form);
                }
            }
            cad->ac_incluir->trigger();
            QApplication::processEvents();
            textos << TextosDaTela(form);
            cad->ac_cancelar->trigger();
        }
        // Compared with an empty list instead of asking isEmpty(), so that the offending texts are
        // printed when it fails.
        EXPECT_EQ(ErrosEm(textos), QStringList());
        vistos << textos;
        EXPECT_TRUE(p.FecharPaginas());
    }
    // The check for misspellings would also pass if a caption vanished, so these must be present.
    // Here the whole text has to match, including the space before the colon and the double space
    // in "de  Etiquetas".
    for (const char* certo : {"Informação Forma de Pagamento na NFC-e :", "Mostrar Saldo", "Mostrar cadastrados apenas na Empresa corrente.",
                              "Cheques Cadastrados na Ordem de Serviço", "Gerar Grade de  Etiquetas ( Jato de Tinta / Laser ) com Código"})
        EXPECT_TRUE(vistos.contains(QString::fromUtf8(certo))) << certo;
    // The report window opened by its own action.
    std::unique_ptr<QWidget> w(FormFactory::Create(QStringLiteral("TfParamRelVendasAdm"), &p));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parâmetros Relatório - Análise de Compras \"Administrativo\""));
    EXPECT_EQ(ErrosEm(TextosDaTela(w.get())), QStringList());
}

// Where a form cannot enter something itself it says where it is entered, and that place is
// there: the payables list names the supplier form's tab and button, and the client form,
// while a client is typed in, names the children's tab it hides.
TEST_F(FormulariosDoPrograma, TheFormsSayWhereThePayablesAndTheChildrenAreEntered)
{
    RegistraFormularios();
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    ASSERT_TRUE(ShowAndWait(p));
    p.ExecutaAcao(QStringLiteral("ac_mov_lancamentosapagar"));
    QApplication::processEvents();
    QWidget* pagar = p.PageForm(p.ActivePage());
    ASSERT_TRUE(pagar);
    // Found by object name, so renaming the label in the form breaks this test even if the text
    // stays the same.
    auto* onde = pagar->findChild<QLabel*>(QStringLiteral("lblOndeLancar"));
    ASSERT_TRUE(onde);
    EXPECT_TRUE(onde->isVisible());
    EXPECT_TRUE(onde->text().contains(QStringLiteral("Cadastros > Fornecedor"))) << onde->text().toStdString();
    EXPECT_TRUE(onde->text().contains(QStringLiteral("\"Contas a Pagar / Faturas\""))) << onde->text().toStdString();
    SaveScreenshot(&p, QStringLiteral("pagina_ac_mov_lancamentosapagar_onde_lancar"));
    // The place named: the supplier action on the "Cadastros" page, its tab and its button.
    EXPECT_TRUE(p.RibbonMenu->ButtonFor(QStringLiteral("ac_cad_fornecedor"), QStringLiteral("Cadastros")));
    // The payables page stays open meanwhile; ActivePage() now gives the supplier form, and both
    // are closed together further down.
    p.ExecutaAcao(QStringLiteral("ac_cad_fornecedor"));
    QApplication::processEvents();
    QWidget* fornecedor = p.PageForm(p.ActivePage());
    ASSERT_TRUE(fornecedor);
    bool temAba = false;
    for (QTabWidget* abas : fornecedor->findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == QStringLiteral("Contas a Pagar / Faturas")) {
                temAba = true;
                bool inserir = false;
                // Searches only inside the page of the tab named, so an "Inserir" button elsewhere
                // in the supplier form does not count.
                for (QAbstractButton* b : abas->widget(i)->findChildren<QAbstractButton*>()) inserir = inserir || b->text() == QStringLiteral("Inserir");
                EXPECT_TRUE(inserir);
            }
    // Needed because the check on the button runs only when the tab is found; without this line a
    // missing tab would go unnoticed.
    EXPECT_TRUE(temAba);
    EXPECT_TRUE(p.FecharPaginas());

    p.ExecutaAcao(QStringLiteral("ac_cliente"));
    QApplication::processEvents();
    auto* cliente = qobject_cast<TfFormBase*>(p.PageForm(p.ActivePage()));
    ASSERT_TRUE(cliente);
    auto* filhos = cliente->findChild<QLabel*>(QStringLiteral("lblOndeFilhos"));
    ASSERT_TRUE(filhos);
    auto* abas = cliente->findChild<QTabWidget*>(QStringLiteral("PageControlCliente"));
    ASSERT_TRUE(abas);
    int abaFilhos = -1;
    for (int i = 0; i < abas->count(); ++i)
        if (abas->tabText(i) == QStringLiteral("Filhos")) abaFilhos = i;
    // Stops here if the tab is missing. isTabVisible(-1) answers false, so the check that the tab
    // is hidden would otherwise pass for the wrong reason.
    ASSERT_GE(abaFilhos, 0);
    cliente->ac_incluir->trigger();
    QApplication::processEvents();
    // The index found before the entry began is still right, since hiding a tab does not renumber
    // the others.
    EXPECT_FALSE(abas->isTabVisible(abaFilhos));
    EXPECT_TRUE(filhos->isVisible());
    EXPECT_TRUE(filhos->text().contains(QStringLiteral("\"Filhos\"")) && filhos->text().contains(QStringLiteral("\"Visualizar\"")))
        << filhos->text().toStdString();
    SaveScreenshot(&p, QStringLiteral("pagina_ac_cliente_onde_filhos"));
    cliente->ac_cancelar->trigger();
    QApplication::processEvents();
    // The hint belongs to the entry only, so it has to go once the new client is cancelled.
    EXPECT_FALSE(filhos->isVisible());
    EXPECT_TRUE(p.FecharPaginas());
}

}  // namespace
