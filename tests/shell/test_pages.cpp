// Ribbon actions, profile rights and the pages of the main window.
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "shell/Ribbon.h"
#include "shell/uAcoes.h"
#include "platform/ClientDataSet.h"
#include "shell/base/uFormBase.h"
#include "registrations/uCadUnidadeMedida.h"
#include "shell/FormsSeguranca.h"
#include "shell/uCalendario.h"
#include "shell/uConfiguracoesGerais.h"
#include "shell/uConfiguracoesLocais.h"
#include "shell/uLog.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Screenshot.h"

namespace {

// Records the text of the wait window's information line each time it is painted.
class PinturasDoRotulo : public QObject {
public:
    // The filter sits on the application object, so it sees the events of widgets created later,
    // which the test has no pointer to. The list is kept by reference and has to outlive this
    // object.
    explicit PinturasDoRotulo(QStringList& destino) : destino_(destino) { qApp->installEventFilter(this); }
    ~PinturasDoRotulo() override { qApp->removeEventFilter(this); }
    // An event filter runs before the widget handles the event, so the text taken here is the one
    // about to be drawn. Both the label's name and its window's name must match, so a label of the
    // same name in another window is left out.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("lblInformacao"))
            if (auto* l = qobject_cast<QLabel*>(o); l && l->window()->objectName() == QLatin1String("fVelarim_Processos"))
                destino_ << l->text();
        // False passes the event on to its target. With true the paints would be swallowed and the
        // label would never be drawn.
        return false;
    }
private:
    QStringList& destino_;
};

// Registers test forms for the duration of a test.
struct Forms {
    // A tuple holds the form's class name, its caption and its tag. In the tests below a form with
    // tag 1 is normally opened once and brought forward again, while one with tag 0 gets another
    // page at each opening.
    explicit Forms(std::initializer_list<std::tuple<const char*, const char*, int>> list)
    {
        for (const auto& [classe, caption, tag] : list) {
            // The factory lambda runs long after the initializer list is gone, so it needs its own
            // copies. Structured bindings also cannot be captured portably before C++20, hence the
            // separate variables.
            const QString c = QString::fromUtf8(caption);
            const int t = tag;
            // The lambda holds this object's address, so a Forms must not be copied or moved, and
            // must still be alive whenever one of its forms is opened.
            FormFactory::RegisterForm(classe, [this, c, t](QWidget* o) {
                auto* f = new TfTeste(o, c, t);
                created.push_back(f);
                return f;
            });
            names << classe;
        }
    }
    // Registrations are shared through FormFactory's static functions, so without this a stub
    // would still be found by the tests that run afterwards.
    ~Forms() { for (const QString& n : names) FormFactory::UnregisterForm(n); }
    QStringList names;
    // A QPointer turns null when its form is destroyed, which lets a test check that a form was
    // freed. Entries stay in order of creation and are not removed, so the size counts the forms
    // ever built, not those still open.
    std::vector<QPointer<TfTeste>> created;
};

// Reads the captions in page order, so one comparison checks the number of pages, their order and
// their numbering together.
QStringList captions(const TfPrincipal& p)
{
    QStringList l;
    for (int i = 0; i < p.PageCount(); ++i) l << p.PageCaption(p.Page(i));
    return l;
}

} // namespace

// Works on the tables alone, without a window. Of 113 actions 45 have no place on the ribbon,
// which leaves 68 distinct actions placed there. Adding an action changes the first number, and
// the second too if it gets no place.
TEST(ActionTable, EveryActionOnceAndEveryRibbonPlaceNamesAKnownAction)
{
    const auto& acoes = TabelaAcoes();
    EXPECT_EQ(acoes.size(), 113u);
    QSet<QString> nomes;
    for (const TAcaoInfo& a : acoes) {
        // Looked up before the insert, so the second occurrence of a name is the one reported.
        EXPECT_FALSE(nomes.contains(a.nome)) << a.nome.toStdString();
        nomes.insert(a.nome);
        // These two kinds of opening need a form class to create, so an empty class name would
        // leave the action with nothing to show.
        if (a.abertura == TAbertura::Pagina || a.abertura == TAbertura::Modal) EXPECT_FALSE(a.classeForm.isEmpty()) << a.nome.toStdString();
    }
    int noRibbon = 0;
    QSet<QString> naRibbon;
    for (const TLugarRibbon& l : LugaresRibbon()) {
        EXPECT_TRUE(nomes.contains(l.acao)) << l.acao.toStdString();
        // The comparison is exact and counts the trailing blanks some page titles carry, as in
        // "Ações  ". A place whose page lacks them would not be found.
        EXPECT_NE(std::find(PaginasRibbon().begin(), PaginasRibbon().end(), l.pagina), PaginasRibbon().end());
        // A set, so that an action standing in several places counts once when the actions without
        // a place are counted below.
        naRibbon.insert(l.acao);
    }
    for (const TAcaoInfo& a : acoes) if (!naRibbon.contains(a.nome)) ++noRibbon;
    EXPECT_EQ(noRibbon, 45);
    EXPECT_EQ(PaginasRibbon().size(), 11u);
    EXPECT_EQ(PaginasRibbon().front(), "Ações  ");
    // Two picture indexes are pinned, so that rows shifted against their pictures are noticed
    // here.
    EXPECT_EQ(BuscaAcao("ac_cad_empresa")->imagem, 4);
    EXPECT_EQ(BuscaAcao("ac_eve_agenta")->imagem, 77);
}

TEST_F(ShellTest, RibbonShowsThePagesAndGroupsOfTheEdition)
{
    TfPrincipal& p = Start();
    ASSERT_EQ(p.RibbonMenu->PageCount(), 11);
    // Checked before the test chooses any page, so this is the page a freshly started window
    // shows.
    EXPECT_EQ(p.RibbonMenu->PageCaption(p.RibbonMenu->CurrentPage()), "Sobre");
    EXPECT_EQ(p.RibbonMenu->GroupCaptions("Pré Cadastros"),
              QStringList({"Pré Cadastros - Cadastro", "Pré Cadastros - Movimento", "Pré Cadastro - CRM", "Outras Funções"}));
    // An assertion rather than an expectation, because the next line dereferences the button.
    ASSERT_NE(p.RibbonMenu->ButtonFor("ac_cliente"), nullptr);
    EXPECT_EQ(p.RibbonMenu->ButtonFor("ac_cliente")->defaultAction()->text(), "Cliente");
    // Actions without a form stay off the ribbon, in the action list (they key the rights).
    EXPECT_EQ(p.RibbonMenu->ButtonFor("ac_mov_pedidofornecedor"), nullptr);
    ASSERT_NE(p.Acao("ac_mov_pedidofornecedor"), nullptr);
    // The window creates an action for every row of the table, placed on the ribbon or not, so the
    // number is the same 113 the table test expects.
    EXPECT_EQ(p.Acoes().size(), 113);
    EXPECT_EQ(p.RibbonMenu->ButtonFor("ac_rel_adm_lancamentosreceber"), nullptr);
    // Being absent from the ribbon does not by itself disable an action. This one has no button
    // and is disabled as well.
    EXPECT_FALSE(p.Acao("ac_rel_adm_lancamentosreceber")->isEnabled());
    // No action has a shortcut key.
    for (QAction* a : p.Acoes()) EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
}

// Every form of the action table is reachable: the actions no group of the table holds stand
// in "Outras Funções" on the page of their category, in the table's order, after the groups
// the table gives, which keep their actions.
TEST_F(ShellTest, EveryFormOfTheActionTableHasItsButtonInOtherFunctions)
{
    TfPrincipal& p = Start();
    const QString outras = QStringLiteral("Outras Funções");
    // What the table places stays where it is, and is the only thing in its groups.
    std::map<QString, QStringList> gruposDaTabela;
    // Builds the groups of each page in order of first appearance, skipping repeats and the places
    // that belong to the application menu. The order matters, since the lists are compared as a
    // whole further down.
    for (const TLugarRibbon& l : LugaresRibbon())
        if (!l.menuAplicacao && !gruposDaTabela[l.pagina].contains(l.grupo)) gruposDaTabela[l.pagina] << l.grupo;
    // One row per page with the actions expected in its extra group, in order. An empty list means
    // the page must not get that group at all. The trailing blanks belong to the title: the map
    // above is keyed by it, and a title without them would look up an empty list of groups.
    const struct { const char* pagina; std::vector<const char*> acoes; } esperado[] = {
        {"Ações  ", {}},
        {"Cadastros", {"ac_cad_produto", "ac_cad_transportadora", "ac_cexpr_produtovenda"}},
        {"Pré Cadastros", {"ac_pcad_cfop", "ac_pcad_ecf", "ac_pcad_formapagto", "ac_pcad_icms", "ac_pcad_produtomarca",
                           "ac_pcad_produtosetor", "ac_pcad_produto_ncm_sh", "ac_pcad_regiaovend", "ac_pcad_seqNFe",
                           "ac_pcad_unidademedida"}},
        {"Relatórios   ", {"ac_rel_NotasSaida", "ac_rel_NotasEntrada", "ac_rel_Sugestao", "ac_rel_adm_lancamentospagar",
                           "ac_rel_adm_vendas", "ac_rel_basicos_produtos", "ac_rel_basicos_vendas", "ac_rel_basico_comissao",
                           "ac_rel_basico_orcamentos", "ac_rel_cobranca"}},
        {"Movimento Financeiro  ", {"ac_mov_consignadovendedor", "ac_mov_cupom", "ac_mov_lancamentosareceber_ant", "ac_mov_nfentrada",
                                    "ac_mov_nfsaida", "ac_mov_orcamento", "ac_mov_ordemservico", "ac_mov_trocas"}},
        {"Controla Eventos", {}},
        {"Processos", {"ac_proc_ajustaestoque", "ac_proc_balanco", "ac_proc_geraretiquetas"}},
        {"Utilitários", {}},
        {"Segurança  ", {"ac_seg_acessos"}},
        {"Configurações", {"ac_config_empresa", "ac_util_cabecalhotermica", "ac_util_configimptermica", "ac_util_impautentica"}},
        {"Sobre", {}},
    };
    int total = 0;
    for (const auto& e : esperado) {
        const QString pagina = QString::fromUtf8(e.pagina);
        SCOPED_TRACE(e.pagina);
        QStringList grupos = gruposDaTabela[pagina];
        // The extra group is expected last and just on pages that have something to put in it, so
        // an empty group or one placed before the table's own fails the comparison.
        if (!e.acoes.empty()) grupos << outras;
        EXPECT_EQ(p.RibbonMenu->GroupCaptions(pagina), grupos);
        QStringList naOrdem, daRibbon;
        for (const char* a : e.acoes) naOrdem << QString::fromLatin1(a);
        for (const TLugarRibbon& l : LugaresOutrasFuncoes())
            if (l.pagina == pagina) daRibbon << l.acao;
        // Comparing whole lists catches a missing action, a surplus one and a wrong order at once.
        EXPECT_EQ(daRibbon, naOrdem);
        for (const char* a : e.acoes) {
            // Searching within the page matters: a button for the same action on another page
            // would otherwise satisfy the check.
            QToolButton* b = p.RibbonMenu->ButtonFor(QString::fromLatin1(a), pagina);
            ASSERT_NE(b, nullptr) << a;
            // The button must hold the window's own action object, not a copy, so that disabling
            // the action, as the profile rights do, reaches the button too.
            EXPECT_EQ(b->defaultAction(), p.Acao(QString::fromLatin1(a)));
            EXPECT_TRUE(b->defaultAction()->isVisible()) << a;
            EXPECT_TRUE(b->defaultAction()->isEnabled()) << a;
            ++total;
        }
    }
    // The rows above add up as 3 + 10 + 10 + 8 + 3 + 1 + 4 = 39.
    EXPECT_EQ(total, 39);
    // Catches a place on a page title that the expected table doesn't have, which the page by page
    // comparison would pass over.
    EXPECT_EQ(int(LugaresOutrasFuncoes().size()), total);
    // Every action of the table that opens a form has a button somewhere.
    for (const TAcaoInfo& a : TabelaAcoes()) {
        // Actions without a form class and those marked as having no handler are exempt, because
        // they have no form to reach.
        if (!a.classeForm.isEmpty() && a.abertura != TAbertura::SemHandler) {
            EXPECT_NE(p.RibbonMenu->ButtonFor(a.nome), nullptr) << a.nome.toStdString();
        }
    }
}

// A refusal about something not set up yet names the tab and the button of the main window
// that set it, in the words the window shows (pages with trailing blanks, actions in
// "Outras Funções"), on a line of its own with the refusal's own line break.
TEST_F(ShellTest, TheWhereLineOfARefusalNamesTheTabAndButtonTheWindowShows)
{
    TfPrincipal& p = Start();
    // The page is written here without trailing blanks and the button as its caption reads,
    // because that is how the refusal is expected to spell them.
    const struct {
        const char* acao;
        const char* pagina;
        const char* botao;
    } casos[] = {
        {"ac_cad_vendedor", "Cadastros", "Vendedor"},
        {"ac_cad_fornecedor", "Cadastros", "Fornecedor"},
        {"ac_cad_transportadora", "Cadastros", "Transportadora"},
        {"ac_cad_produto", "Cadastros", "Produto Buffet"},
        {"ac_pcad_formapagto", "Pré Cadastros", "Formas de Pagamento"},
        {"ac_pcad_unidademedida", "Pré Cadastros", "Unidade de Medida"},
        {"ac_pcad_produto_ncm_sh", "Pré Cadastros", "NCM/SH do Produto"},
        {"ac_pcad_produtosetor", "Pré Cadastros", "Setor do Produto"},
        {"ac_pcad_tipopagamento", "Pré Cadastros", "Tipo de Pagamentos"},
        {"ac_pcad_tipodocumento", "Pré Cadastros", "Tipo de Documento"},
        {"ac_pcad_planoconta", "Pré Cadastros", "Plano de Contas"},
        {"ac_config_paramgerais", "Configurações", "Parâmetros Gerais"},
        {"ac_config_parametros_locais", "Configurações", "Parâmetros Locais"},
        {"ac_rel_basicos_clientes", "Relatórios", "Clientes"},
        {"ac_mov_orcamento", "Movimento Financeiro", "Orçamento Cliente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        const QString acao = QString::fromLatin1(c.acao);
        const QString lugar = QString::fromUtf8(c.pagina) + " > " + QString::fromUtf8(c.botao);
        // For the first row this expects "Cadastros > Vendedor", page and button joined by " > ".
        EXPECT_EQ(LugarDaAcao(acao), lugar);
        // With the first row "Atenção...\nFalta." becomes "Atenção...\nFalta.\nCadastre em
        // Cadastros > Vendedor.", the verb being the default one.
        EXPECT_EQ(ComOndeSeDefine("Atenção...\nFalta.", acao), "Atenção...\nFalta.\nCadastre em " + lugar + ".");
        // The same text broken with "\r" must get its extra line with "\r" as well, and the verb
        // passed as third argument replaces the default.
        EXPECT_EQ(ComOndeSeDefine("Atenção...\rFalta.", acao, "Defina"), "Atenção...\rFalta.\rDefina em " + lugar + ".");
        // The same words stand on the window: the page's tab and the button's caption.
        QString pagina;
        // Pages are matched by trimmed caption, but the caption is kept with its blanks for the
        // button lookup: "Relatórios" finds the page titled "Relatórios   ".
        for (int i = 0; i < p.RibbonMenu->PageCount(); ++i)
            if (p.RibbonMenu->PageCaption(i).trimmed() == QString::fromUtf8(c.pagina)) pagina = p.RibbonMenu->PageCaption(i);
        ASSERT_FALSE(pagina.isEmpty());
        QToolButton* b = p.RibbonMenu->ButtonFor(acao, pagina);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->defaultAction()->text().trimmed(), QString::fromUtf8(c.botao));
    }
    // An action that stands on no page leaves the refusal as it is.
    EXPECT_EQ(LugarDaAcao("ac_mov_pedidofornecedor"), QString());
    EXPECT_EQ(ComOndeSeDefine("Atenção...\nFalta.", "ac_inexistente"), "Atenção...\nFalta.");
}

// The salesperson's region, which the salesperson form asks for, opens from its button; a
// picture of every ribbon page is taken for the eye (KORVA_SHOTS).
TEST_F(ShellTest, TheSalespersonRegionOpensFromTheRibbonAndEveryPageIsPictured)
{
    // A stub form is registered so that the click at the end has something to open and the page a
    // known caption.
    Forms forms({{"TfCadVendedor_Regiao", "Região do Vendedor(a)", 1}});
    TfPrincipal& p = Start();
    p.resize(1366, 768);
    // Sizes and visibility are settled once the window is on the screen, so the measurements below
    // need it shown first.
    ASSERT_TRUE(ShowAndWait(p));
    // At 1366 pixels every page fits without scrolling sideways, and no caption is elided.
    for (int i = 0; i < p.RibbonMenu->PageCount(); ++i) {
        const QString pagina = p.RibbonMenu->PageCaption(i);
        SCOPED_TRACE(pagina.toStdString());
        p.RibbonMenu->SetCurrentPage(pagina);
        // Lets the layout and the scroll bars of the newly chosen page settle before they are
        // photographed and measured.
        QApplication::processEvents();
        // The page index is padded to two digits, so index 2 gives "ribbon_02" and the pictures
        // sort in page order.
        SaveScreenshot(&p, QStringLiteral("ribbon_%1").arg(i, 2, 10, QLatin1Char('0')));
        QScrollArea* area = nullptr;
        // The pages have scroll areas of the same object name, so the visible one is taken as that
        // of the current page.
        for (QScrollArea* a : p.RibbonMenu->findChildren<QScrollArea*>(QStringLiteral("RibbonPageScroll")))
            if (a->isVisible()) area = a;
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        for (QToolButton* b : area->widget()->findChildren<QToolButton*>()) {
            // Hidden buttons have no meaningful width or position to check.
            if (!b->isVisible()) continue;
            // A button narrower than its size hint has no room for its whole caption, which is how
            // an elided text shows up here.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            // Maps the button's right edge into window coordinates. A button 80 pixels wide
            // starting at 1286 ends at 1366 and just fits.
            EXPECT_LE(b->mapTo(&p, QPoint(b->width(), 0)).x(), p.width()) << b->text().toStdString();
        }
    }
    p.RibbonMenu->SetCurrentPage("Pré Cadastros");
    QApplication::processEvents();
    // The window keeps its 1366 pixels; the widest page shows its last group.
    EXPECT_EQ(p.width(), 1366);
    QToolButton* b = p.RibbonMenu->ButtonFor("ac_pcad_regiaovend", "Pré Cadastros");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    QScrollArea* rolagem = nullptr;
    // Climbs from the button through its parents to the nearest scroll area. The walk ends at a
    // null parent, and the assertion below then stops the test.
    for (QWidget* w = b->parentWidget(); w && !rolagem; w = w->parentWidget()) rolagem = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(rolagem, nullptr);
    // The click goes to the middle of the button, so the button has to be scrolled into view
    // first.
    rolagem->ensureWidgetVisible(b);
    QApplication::processEvents();
    EXPECT_LE(b->mapTo(&p, QPoint(b->width(), 0)).x(), p.width());
    SaveScreenshot(&p, QStringLiteral("ribbon_02_rolada"));
    // A real mouse click instead of ExecutaAcao, so that the way from the button through its
    // action to the new page is covered as well.
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.PageCaption(p.Page(0)), "Região do Vendedor(a)");
}

// Adds a restricted profile and three users of that profile to the fixture's database: one active,
// one inactive and one whose active flag is null. The stored rights cover three actions; the rest
// have no row, which the tests rely on as a case of its own.
class Rights : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the inserts below need its database.
        ShellTest::SetUp();
        // Inserted before the users, who refer to this profile by its key 3.
        exec("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (3, 'CAIXA', 'OPERADOR DE CAIXA')");
        // The password is stored as the digest CalculaSenha computes, not as plain text, because
        // the login tests go through the same check as the program.
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, FKIDPERFIL, ADMINISTRADOR, DT_ALT) "
             "values (5, 1, 'JOANA', 'joana', ?, 'S', 3, 'N', current_date)", {TUsuario::CalculaSenha("joana123")});
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, FKIDPERFIL, ADMINISTRADOR, DT_ALT) "
             "values (6, 1, 'INATIVO', 'inativo', ?, 'N', 3, 'N', current_date)", {TUsuario::CalculaSenha("inativo1")});
        // The flag is left null on purpose: this user is expected to be let in, while the one with
        // 'N' is refused.
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, FKIDPERFIL, ADMINISTRADOR, DT_ALT) "
             "values (7, 1, 'SEM ATIVO', 'semativo', ?, null, 3, 'N', current_date)", {TUsuario::CalculaSenha("semativo")});
        // PERMISSAO decides whether the action may be opened at all, and the other columns what
        // may be done in its form. The first row is refused although its other rights are all "V",
        // the second opens but without inserting or deleting, and the third holds a value that is
        // neither "V" nor "F".
        const char* linhas[][7] = {
            // NOME, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR
            {"ac_cliente", "F", "V", "V", "V", "V", "V"},
            {"ac_cad_fornecedor", "V", "V", "F", "V", "F", "V"},
            {"ac_cad_vendedor", "X", "V", "V", "V", "V", "V"},
        };
        // The seven array entries fill NOME and then the six rights in the order of the column
        // list. CAPTION and CATEGORIA are stored empty, so no right may depend on them.
        for (const auto& l : linhas)
            exec("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, PERMISSAO, CONSULTAR, INSERIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                 "values (3, ?, '', '', ?, ?, ?, ?, ?, ?)",
                 {l[0], l[1], l[2], l[3], l[4], l[5], l[6]});
    }
};

TEST_F(Rights, ProfileDisablesActionsInTheRibbonAndTheirShortcutDoesNothing)
{
    // All three forms are registered, so an action that opens nothing further down is stopped by
    // the rights and not by a missing form.
    Forms forms({{"TfCadCliente_Buffet", "Cliente", 1}, {"TfCadFornecedor", "Fornecedor", 0}, {"TfCadVendedor", "Vendedor", 0}});
    // The login has to be prepared before Start, because the user is signed in during start-up.
    LoginAs("joana", "joana123");
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    EXPECT_EQ(DMClient->NomeUsuario, "JOANA");
    EXPECT_FALSE(p.Acao("ac_cliente")->isEnabled());
    EXPECT_FALSE(p.Acao("ac_cad_vendedor")->isEnabled());  // anything but "V" refuses
    EXPECT_TRUE(p.Acao("ac_cad_fornecedor")->isEnabled());
    EXPECT_FALSE(p.Acao("ac_pcad_municipio")->isEnabled());  // no row: closed to a restricted profile
    // The button is checked apart from its action: it has to follow the action's state, on both
    // the refused and the allowed one.
    EXPECT_FALSE(p.RibbonMenu->ButtonFor("ac_cliente")->isEnabled());
    EXPECT_TRUE(p.RibbonMenu->ButtonFor("ac_cad_fornecedor")->isEnabled());

    // A key bound to the disabled action opens nothing, nor does running it.
    p.Acao("ac_cliente")->setShortcut(QKeySequence("Ctrl+F7"));
    // The second key is the control. Without seeing it open a page, a first key that opens nothing
    // would prove little, as the key press might not have arrived at all.
    p.Acao("ac_cad_fornecedor")->setShortcut(QKeySequence("Ctrl+F8"));
    ASSERT_TRUE(ShowAndWait(p));  // the ribbon is hidden until then
    // Qt fires a shortcut in the active window, so the window is activated and waited for before
    // the keys are sent.
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // Three ways in are tried one after another, the key, the action's trigger and ExecutaAcao,
    // and a single page count afterwards covers them all.
    QTest::keyClick(&p, Qt::Key_F7, Qt::ControlModifier);
    p.Acao("ac_cliente")->trigger();
    p.ExecutaAcao("ac_cliente");
    EXPECT_EQ(p.PageCount(), 0);
    QTest::keyClick(&p, Qt::Key_F8, Qt::ControlModifier);
    ASSERT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.PageCaption(p.Page(0)), "Fornecedor");
    p.Acao("ac_cliente")->setShortcut({});
    p.Acao("ac_cad_fornecedor")->setShortcut({});

    // The per-form rights of the opening action.
    const TPermissao f = TUsuario::GetInstance().GetPermissao("ac_cad_fornecedor");
    EXPECT_TRUE(f.Consultar);
    // This is the "F" of the INSERIR column, which the program exposes as Incluir.
    EXPECT_FALSE(f.Incluir);
    EXPECT_TRUE(f.Alterar);
    EXPECT_FALSE(f.Excluir);
    EXPECT_TRUE(f.Imprimir);
    // With an empty action name a restricted user gets no right at all, whereas the administrator
    // further down gets all of them for the same call.
    const TPermissao vazio = TUsuario::GetInstance().GetPermissao("");
    EXPECT_FALSE(vazio.Consultar || vazio.Incluir || vazio.Alterar || vazio.Excluir || vazio.Imprimir);

    // Switching to the administrator enables every action again and closes the pages.
    LoginAs("MASTER", kSenhaAdmin);
    // LoginAs sets who signs in next. The switch itself happens when this action runs.
    p.ExecutaAcao("ac_seg_trocauser");
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_EQ(DMClient->NomeUsuario, "MASTER KORVA");
    // Left out are hidden actions and those marked as having no handler, since the latter stay
    // disabled whatever the user's rights are.
    for (QAction* a : p.Acoes())
        if (!a->property("SemHandler").toBool() && a->isVisible()) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    const TPermissao adm = TUsuario::GetInstance().GetPermissao("");
    EXPECT_TRUE(adm.Consultar && adm.Incluir && adm.Alterar && adm.Excluir && adm.Imprimir);

    // A user switch that is cancelled ends the program.
    StartupHooks().Login = [](TfPrincipal&) { return false; };
    // The start-up login hook also serves the user switch, so a hook that returns false stands for
    // a cancelled login.
    p.ExecutaAcao("ac_seg_trocauser");
    EXPECT_TRUE(p.Halted());
    EXPECT_EQ(dialogs->lastText(), "Você não se logou corretamente.\n A aplicação será encerrada !");
}

// With the company list limited to each user's companies, a user switch leaves no one in a
// company that is not released to him: the new user picks among his own, and one with none
// released has nothing to work in.
TEST_F(Rights, AUserSwitchWithCompaniesPerUserOffersTheNewUsersCompaniesOnly)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO, CNPJ) "
         "values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1, '11.222.333/0002-62')");
    // Turns on the limit per user. It must be stored before Start, which already shows the limited
    // list.
    exec("update CONFIGURACOES_GERAIS set USAR_EMPRESAS_USUARIO = 'S' where ID_EMPRESA = 1");
    // User 0, the administrator in this test, gets both companies, while user 5 gets company 2
    // alone.
    for (int e : {1, 2}) exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (0, ?)", {e});
    exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (5, 2)");
    QList<QList<int>> listas;
    int escolha = 1;
    // Stands in for the user at the company list: it records the ids offered, puts the dataset on
    // the wanted one and accepts. The walk leaves the dataset at its end, so the Locate must come
    // after it for the accepted row to be the chosen one. The variable escolha is captured by
    // reference, so a later change takes effect.
    dialogs->onShowModal = [&](QDialog* d) {
        QList<int> ids;
        TClientDataSet& l = *DMClient->cdsEmpresaConsulta;
        for (l.First(); !l.Eof(); l.Next()) ids << l.FieldByName("ID").AsInteger();
        listas << ids;
        l.Locate("ID", escolha);
        d->done(QDialog::Accepted);
        return d->result();
    };
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    ASSERT_EQ(iID_EmpresaAtual, 1);

    // JOANA has only the branch: she is asked, among hers, and works in it.
    LoginAs("joana", "joana123");
    escolha = 2;
    p.ExecutaAcao("ac_seg_trocauser");
    ASSERT_FALSE(p.Halted());
    EXPECT_EQ(DMClient->NomeUsuario, "JOANA");
    // Two lists were shown so far: companies 1 and 2 at the start, then company 2 alone at the
    // switch.
    EXPECT_EQ(listas, (QList<QList<int>>{{1, 2}, {2}}));
    EXPECT_EQ(iID_EmpresaAtual, 2);
    // The current company is held both in a global and in the data module, and the two have to
    // agree.
    EXPECT_EQ(DMClient->idEmpresa_DM, 2);
    EXPECT_EQ(p.pDadosEmpresa->text(), "Empresa : 2 - FILIAL  CNPJ : 11.222.333/0002-62");

    // Back to the administrator, who has the branch too: no question, the company stays.
    LoginAs("MASTER", kSenhaAdmin);
    p.ExecutaAcao("ac_seg_trocauser");
    EXPECT_EQ(listas.size(), 2);
    EXPECT_EQ(iID_EmpresaAtual, 2);

    // A company deleted at another station while the list was open is no company to work in:
    // the choice of it ends the program, as at the start.
    dialogs->onShowModal = [&](QDialog* d) {
        // Company 3 is created and loaded into the list, the list is placed on it, and then its
        // rows are deleted in the database. The list in memory still shows a company that the
        // table no longer has, which is the state the choice has to cope with.
        exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO) values (3, 'X', 'X LTDA', 'S', -1)");
        exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (0, 3)");
        DMClient->SelecionaEmpresaConsultaPorUsuario(0);
        EXPECT_TRUE(DMClient->cdsEmpresaConsulta->Locate("ID", 3));
        exec("delete from USUARIO_EMPRESAS where ID_EMPRESA = 3");
        exec("delete from EMPRESA where ID = 3");
        d->done(QDialog::Accepted);
        return d->result();
    };
    p.ExecutaAcao("ac_ac_selecionarempresa");
    EXPECT_TRUE(p.Halted());
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhuma Empresa foi selecionado ou não exite.\nContate o Administrador do Sistema."));
    // After the failed choice the data module is left with no company, not with the previous one.
    EXPECT_EQ(DMClient->idEmpresa_DM, 0);
}

TEST_F(Rights, AUserWithNoCompanyReleasedEndsTheProgramAtTheSwitch)
{
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO, CNPJ) "
         "values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1, '11.222.333/0002-62')");
    exec("update CONFIGURACOES_GERAIS set USAR_EMPRESAS_USUARIO = 'S' where ID_EMPRESA = 1");
    // Both companies go to user 0 and none to the user who signs in later, which makes that user's
    // list empty.
    for (int e : {1, 2}) exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (0, ?)", {e});
    QList<QList<int>> listas;
    dialogs->onShowModal = [&](QDialog* d) {
        QList<int> ids;
        TClientDataSet& l = *DMClient->cdsEmpresaConsulta;
        for (l.First(); !l.Eof(); l.Next()) ids << l.FieldByName("ID").AsInteger();
        listas << ids;
        // On the empty list this finds no row, so accepting the dialog chooses nothing.
        l.First();
        d->done(QDialog::Accepted);
        return d->result();
    };
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    // A user with no company released gets an empty list and the program ends, as at the start.
    LoginAs("semativo", "semativo");
    p.ExecutaAcao("ac_seg_trocauser");
    // The dialog is still shown for an empty list. This count is needed beside the next line,
    // because value(1) also returns an empty list when there is no second entry.
    EXPECT_EQ(listas.size(), 2);
    EXPECT_TRUE(listas.value(1).isEmpty());
    EXPECT_TRUE(p.Halted());
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhuma Empresa foi selecionado ou não exite.\nContate o Administrador do Sistema."));
}

TEST_F(ShellTest, AnExceptionInAnActionReachesTheApplicationHandler)
{
    TfPrincipal& p = Start();
    // A handler registered under the action's name runs in place of its usual opening, which gives
    // the test a spot to throw from.
    FormFactory::RegisterActionHandler("ac_cliente", [](TfPrincipal&) { throw EKorva("Quebrou no cadastro"); });
    // The exception has to be caught inside this call. If it came out here, the test would end and
    // the handler below would stay registered.
    p.ExecutaAcao("ac_cliente");
    FormFactory::UnregisterActionHandler("ac_cliente");
    EXPECT_TRUE(dialogs->lastText().startsWith("Korva - Captura de Erro interno"));
    EXPECT_TRUE(dialogs->lastText().contains("Quebrou no cadastro"));
    // An error in one action is reported and the program goes on, unlike a failed login or company
    // choice.
    EXPECT_FALSE(p.Halted());
}

TEST_F(Rights, ARegistrationFormInAPageTakesTheRightsOfItsActionAndClosesItsPage)
{
    QPointer<TfFormBase> form;
    // Registered by hand instead of through Forms, because the test needs a real TfFormBase with
    // its rights fields. The pointer is captured by reference and filled when the page is opened.
    FormFactory::RegisterForm("TfCadFornecedor", [&](QWidget* o) {
        form = new TfFormBase(o);
        form->setWindowTitle("Fornecedor");
        return form.data();
    });
    LoginAs("joana", "joana123");
    TfPrincipal& p = Start();
    ASSERT_TRUE(ShowAndWait(p));
    p.ExecutaAcao("ac_cad_fornecedor");
    // The form already exists by now, so its registration can go before any assertion has a chance
    // to leave the test early.
    FormFactory::UnregisterForm("TfCadFornecedor");
    ASSERT_EQ(p.PageCount(), 1);
    ASSERT_FALSE(form.isNull());
    // Lets pending events run, so that the form has finished opening before its rights are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->NameMenuAction(), "ac_cad_fornecedor");
    EXPECT_TRUE(form->NivelConsultar);
    EXPECT_FALSE(form->NivelIncluir);
    EXPECT_TRUE(form->NivelAlterar);
    EXPECT_FALSE(form->NivelExcluir);
    // A missing right hides the insert action altogether, it does not just disable it.
    EXPECT_FALSE(form->ac_incluir->isVisible());
    EXPECT_EQ(form->property("Tag").toInt(), 0);
    // The form's own exit closes its page.
    form->FecharFormulario();
    EXPECT_EQ(p.PageCount(), 0);
    // The form is destroyed by a deferred delete, which an ordinary round of events called from
    // here need not carry out. Sending those events explicitly makes the null check below
    // reliable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(Rights, AnOldUnsaltedDigestIsAcceptedOnceBeforeTheUpgradeAndReplaced)
{
    // The bare hexadecimal digest of the password, without salt, as the older form of storage.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash("antiga12", QCryptographicHash::Md5).toHex());
    exec("update USUARIO set SENHA = ? where PKIDUSUARIO = 5", {md5});
    // An older database whose upgrade has not run yet (the login comes before it at start-up).
    exec("delete from REESTRUTURA_CONCLUIDA where ETAPA = 'SENHAS_SALGADAS'");
    TUsuario& u = TUsuario::GetInstance();
    // The plain password is known just at the login, so this is the moment when the old digest can
    // be replaced by a new one.
    ASSERT_TRUE(u.Login("joana", "antiga12", {}));
    QSqlQuery q(DMServer->Conexao());
    q.exec("select SENHA from USUARIO where PKIDUSUARIO = 5");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith("pbkdf2-sha256$"));
    // The signed-in user's object must carry the new digest too. With the old one it would no
    // longer agree with the table.
    EXPECT_EQ(u.Senha(), q.value(0).toString());
    // Signs the user out, so that the next login is checked against the replaced digest from the
    // beginning.
    u.ResetForTests();
    EXPECT_TRUE(u.Login("joana", "antiga12", {}));
    EXPECT_FALSE(u.Login("joana", md5, {}));  // the digest itself is no password
}

TEST_F(Rights, LoginComparesExactlyAndRefusesInactiveUsers)
{
    TUsuario& u = TUsuario::GetInstance();
    struct Caso { const char* login; const char* senha; bool aceito; };
    // The name must match letter for letter, so "master" is refused with the right password. A
    // name containing quotes is compared as plain text and matches no user, and the null active
    // flag counts as active.
    const Caso casos[] = {
        {"MASTER", kSenhaAdmin, true}, {"master", kSenhaAdmin, false}, {"MASTER", "SEGREDO1", false},
        {"inativo", "inativo1", false}, {"semativo", "semativo", true}, {"ninguem", "qualquer", false},
        {"joana' or '1'='1", "x", false},
    };
    for (const Caso& c : casos) {
        // A refused login keeps the previous user signed in, so without this reset Logado could
        // still be true from the case before.
        u.ResetForTests();
        EXPECT_EQ(u.Login(c.login, c.senha, {}), c.aceito) << c.login;
        EXPECT_EQ(u.Logado(), c.aceito) << c.login;
    }
    // A failed login after a good one leaves the previous user in place.
    u.ResetForTests();
    ASSERT_TRUE(u.Login("joana", "joana123", {}));
    EXPECT_FALSE(u.Login("joana", "errada", {}));
    EXPECT_EQ(u.Nome(), "JOANA");
    EXPECT_EQ(u.GetPerfilName(), "CAIXA");
    EXPECT_EQ(u.GetPerfilDescription(), "OPERADOR DE CAIXA");
    EXPECT_FALSE(u.IsMaster());
}

TEST_F(Rights, PasswordChangeChecksTheOldPassword)
{
    TUsuario& u = TUsuario::GetInstance();
    ASSERT_TRUE(u.Login("joana", "joana123", {}));
    // With a wrong old password the call fails with a message and the stored password stays, which
    // the change that follows relies on when it gives the old one again.
    EXPECT_FALSE(u.ChangePassword("errada", "nova1234"));
    EXPECT_EQ(dialogs->lastText(), "A senha antiga não confere !!!!");
    EXPECT_TRUE(u.ChangePassword("joana123", "nova1234"));
    // Signs out first, so that the two logins below show which password is now stored.
    u.ResetForTests();
    EXPECT_FALSE(u.Login("joana", "joana123", {}));
    EXPECT_TRUE(u.Login("joana", "nova1234", {}));
}

TEST(Usuario, OnlyGetInstanceConstructsAndNotLoggedAnswersNothing)
{
    // This test has no fixture, so it sets up the scripted dialogs itself in order to read the
    // message the last check looks for.
    ScopedScriptedDialogs dialogs;
    try {
        // Constructing the object directly has to throw. If it doesn't, FAIL reports it and leaves
        // the test.
        TUsuario u;
        FAIL() << "constructed";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), "Para obter uma instância de TUsuario utilize TUsuario.GetInstance !");
    }
    TUsuario& u = TUsuario::GetInstance();
    EXPECT_EQ(&u, &TUsuario::GetInstance());
    // Other tests may have left a user signed in to the shared instance, and the rest of this test
    // needs it signed out.
    u.ResetForTests();
    const TPermissao p = u.GetPermissao("ac_cliente");
    EXPECT_FALSE(p.Consultar || p.Incluir || p.Alterar || p.Excluir || p.Imprimir);
    EXPECT_EQ(dialogs->lastText(), "É necessário está logado para invocar este método !!");
}

TEST_F(ShellTest, SingleInstanceFormIsBroughtForwardAndOthersAreNumbered)
{
    // The first form has tag 1 and the second tag 0, which is what makes the same kind of call
    // behave differently below.
    Forms forms({{"TfCadCliente_Buffet", "Cliente", 1}, {"TfCadFornecedor", "Fornecedor", 0}});
    TfPrincipal& p = Start();
    p.ExecutaAcao("ac_cliente");
    p.ExecutaAcao("ac_cad_fornecedor");
    ASSERT_EQ(p.PageCount(), 2);
    EXPECT_EQ(p.ActivePage(), p.Page(1));
    p.ExecutaAcao("ac_cliente");
    EXPECT_EQ(p.PageCount(), 2);
    EXPECT_EQ(p.ActivePage(), p.Page(0));
    // Three actions have run but two forms were built, so the third one brought the existing page
    // forward without creating a form.
    EXPECT_EQ(forms.created.size(), 2u);
    EXPECT_EQ(p.PageForm(p.Page(0))->property("NameMenuAction").toString(), "ac_cliente");

    p.ExecutaAcao("ac_cad_fornecedor");
    // The second page of a class also changes the caption of the first: "Fornecedor" becomes
    // "Fornecedor (1)" when "Fornecedor (2)" appears.
    EXPECT_EQ(captions(p), QStringList({"Cliente", "Fornecedor (1)", "Fornecedor (2)"}));
    EXPECT_EQ(p.ActivePage(), p.Page(2));
    // Closing one leaves the other with its numbered caption; the page before becomes active.
    EXPECT_TRUE(p.FecharPagina(p.Page(1)));
    EXPECT_EQ(captions(p), QStringList({"Cliente", "Fornecedor (2)"}));
    // The pages after the closed one have moved down, so Page(1) now means the one captioned
    // "Fornecedor (2)".
    EXPECT_TRUE(p.FecharPagina(p.Page(1)));
    EXPECT_EQ(p.ActivePage(), p.Page(0));
    EXPECT_EQ(captions(p), QStringList({"Cliente"}));
}

TEST_F(ShellTest, InvoicePagesAreAlwaysNewAndCarryTheNoteType)
{
    // The tag is 1 and still two pages are expected, so for invoices the rule that brings an open
    // form forward does not hold.
    Forms forms({{"TfNotaFiscal", "Nota Fiscal", 1}});
    TfPrincipal& p = Start();
    p.ExecutaAcao("ac_mov_nfentrada");
    // The type is one field of the main window that the next invoice action overwrites, so it is
    // read right after each opening.
    EXPECT_EQ(p.vTipoNotaFiscalEouS, "Entrada");
    p.ExecutaAcao("ac_mov_nfsaida");
    EXPECT_EQ(p.vTipoNotaFiscalEouS, "Saida");
    EXPECT_EQ(captions(p), QStringList({"Nota Fiscal (1)", "Nota Fiscal (2)"}));
}

TEST_F(ShellTest, AFormThatRefusesToCloseStopsClosingAllPages)
{
    Forms forms({{"TfCadFornecedor", "Fornecedor", 0}, {"TfCadVendedor", "Vendedor", 0}});
    TfPrincipal& p = Start();
    p.ExecutaAcao("ac_cad_fornecedor");
    p.ExecutaAcao("ac_cad_vendedor");
    p.ExecutaAcao("ac_cad_fornecedor");
    ASSERT_EQ(p.PageCount(), 3);
    // The entry at index 1 is the second form created, which matches the order of the three
    // actions above.
    forms.created[1]->podeFechar = false;  // the Vendedor page
    EXPECT_FALSE(p.FecharPaginas());
    // Closing runs from the last page to the first: "Fornecedor (2)" is gone, the refusing page
    // stops the run, and the page before it is not reached.
    EXPECT_EQ(captions(p), QStringList({"Fornecedor (1)", "Vendedor"}));
    EXPECT_FALSE(p.FecharPagina(p.Page(1)));
    forms.created[1]->podeFechar = true;

    // Puts a page on either side of the one to be kept, so that the next call has to close in both
    // directions.
    p.ExecutaAcao("ac_cad_fornecedor");
    // "Fechar todas as abas exceto esta".
    EXPECT_TRUE(p.FecharPagina(p.Page(1), true));
    EXPECT_EQ(captions(p), QStringList({"Vendedor"}));
}

TEST_F(ShellTest, TabMovesKeepPagesInTabOrderAndDetachedPagesCloseWithTheRest)
{
    Forms forms({{"TfCadFornecedor", "Fornecedor", 0}, {"TfCadVendedor", "Vendedor", 0}, {"TfCadMunicipio", "Municipio", 0}});
    TfPrincipal& p = Start();
    ASSERT_TRUE(ShowAndWait(p));
    p.ExecutaAcao("ac_cad_fornecedor");
    p.ExecutaAcao("ac_cad_vendedor");
    p.ExecutaAcao("ac_pcad_municipio");
    // Moving the first tab to the end turns Fornecedor, Vendedor, Municipio into Vendedor,
    // Municipio, Fornecedor. The page list and the form behind each page have to follow the tabs.
    p.JvTabBar->moveTab(0, 2);
    EXPECT_EQ(captions(p), QStringList({"Vendedor", "Municipio", "Fornecedor"}));
    EXPECT_EQ(p.PageForm(p.Page(2))->windowTitle(), "Fornecedor");

    QPointer<QWidget> municipio = p.PageForm(p.Page(1));
    p.SepararAba(p.Page(1));
    // A detached page keeps its place: the form becomes a window and the tab is hidden, but the
    // page is still counted and still has index 1.
    EXPECT_TRUE(municipio->isWindow());
    EXPECT_FALSE(p.JvTabBar->isTabVisible(1));
    EXPECT_EQ(p.PageCount(), 3);
    // The detached window closing itself takes its page along.
    municipio->close();
    QCoreApplication::processEvents();
    // The ordinary round of events above need not carry out deferred deletes, so they are sent
    // explicitly before the form is checked for being gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(captions(p), QStringList({"Vendedor", "Fornecedor"}));
    EXPECT_TRUE(municipio.isNull());

    // A page is detached again to show that closing all pages includes those in windows of their
    // own.
    p.SepararAba(p.Page(0));
    QPointer<QWidget> vendedor = p.PageForm(p.Page(0));
    EXPECT_TRUE(p.FecharPaginas());
    EXPECT_EQ(p.PageCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vendedor.isNull());
}

TEST_F(ShellTest, SeparateWindowSettingShowsPageFormsModally)
{
    Forms forms({{"TfCadFornecedor", "Fornecedor", 0}, {"TfCadEmpresa", "Empresa", 1}});
    // Stored before Start, so the window already finds the setting when it first needs it.
    exec("update CONFIGURACOES_GERAIS set ABRE_TELA_SEPARADA = 'S' where ID_EMPRESA = 1");
    TfPrincipal& p = Start();
    QString acaoNoModal;
    // Runs in place of the modal loop. The action's name is read here because the form is freed
    // once the call returns.
    dialogs->onShowModal = [&](QDialog* d) { acaoNoModal = d->property("NameMenuAction").toString(); return int(QDialog::Accepted); };
    p.ExecutaAcao("ac_cad_fornecedor");
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_EQ(acaoNoModal, "ac_cad_fornecedor");
    EXPECT_TRUE(forms.created.back().isNull());  // freed when it closed

    // The company form in its own window: the company line follows what was saved in it, once
    // the window has closed.
    QString linhaDurante;
    dialogs->onShowModal = [&](QDialog* d) {
        // The company is changed while the dialog counts as open, and the line of the main window
        // is read at that same moment. It must still show the old name, and the new one after the
        // action returns.
        exec("update EMPRESA set NOMEFANTASIA = 'BUFFET NOVO', CNPJ = '99.888.777/0001-66' where ID = 1");
        linhaDurante = p.pDadosEmpresa->text();
        return d->result();
    };
    p.ExecutaAcao("ac_cad_empresa");
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_EQ(linhaDurante, "Empresa : 1 - BUFFET ALEGRIA  CNPJ : 11.222.333/0001-81");
    EXPECT_EQ(p.pDadosEmpresa->text(), "Empresa : 1 - BUFFET NOVO  CNPJ : 99.888.777/0001-66");
    EXPECT_EQ(sCNPJEmpresaAtual, "99.888.777/0001-66");
}

// No form is registered here on purpose, so the actions find nothing to open and have to say so.
TEST_F(ShellTest, ActionsOfModulesNotBuiltSayThatAndOpenNothing)
{
    TfPrincipal& p = Start();
    for (const char* a : {"ac_cliente", "ac_rel_basicos_clientes", "ac_eve_agenta"}) {
        // Cleared on every round, so the message of the previous action cannot pass for that of
        // the current one.
        dialogs->clear();
        p.ExecutaAcao(a);
        EXPECT_TRUE(dialogs->lastText().contains("ainda não está disponível")) << a;
        EXPECT_EQ(p.PageCount(), 0);
    }
    dialogs->clear();
    p.ExecutaAcao("ac_mov_pedidofornecedor");
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("ATENÇÃO --- Modulo a ser desenvolvido."));
    p.ExecutaAcao("ac_util_backup");
    EXPECT_EQ(dialogs->lastText(), "Backup - Modulo em Construção...");
    // A module registers a handler of its own under the action's name.
    int chamadas = 0;
    // The same action reported itself unavailable above, so a single call counted here shows that
    // the registered handler takes over.
    FormFactory::RegisterActionHandler("ac_eve_agenta", [&](TfPrincipal&) { ++chamadas; });
    p.ExecutaAcao("ac_eve_agenta");
    FormFactory::UnregisterActionHandler("ac_eve_agenta");
    EXPECT_EQ(chamadas, 1);
}

TEST_F(ShellTest, CompanyActionRereadsTheCurrentCompanyAndItsLineWhenItsFormCloses)
{
    Forms forms({{"TfCadEmpresa", "Empresa", 1}});
    TfPrincipal& p = Start();
    p.ExecutaAcao("ac_cad_empresa");
    ASSERT_EQ(p.PageCount(), 1);
    exec("update EMPRESA set NOMEFANTASIA = 'NOVO NOME', CNPJ = '99.888.777/0001-66' where ID = 1");
    // The row has already changed in the table, but the values in memory are reread when the
    // form's page closes and not before.
    EXPECT_EQ(sNomeFantasiaEmpresaAtual, "BUFFET ALEGRIA");
    EXPECT_TRUE(p.FecharPagina(p.Page(0)));
    EXPECT_EQ(sNomeFantasiaEmpresaAtual, "NOVO NOME");
    EXPECT_EQ(sCNPJEmpresaAtual, "99.888.777/0001-66");
    EXPECT_EQ(p.pDadosEmpresa->text(), "Empresa : 1 - NOVO NOME  CNPJ : 99.888.777/0001-66");
    // The dataset was opened for the rereading and must not stay open afterwards.
    EXPECT_FALSE(DMClient->cdsEmpresa->Active());

    // The registration left on another company (a search for it) does not switch the
    // program's company when it closes.
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, TIPO_REGIME, ID_MUNICIPIO) values (2, 'FILIAL', 'FILIAL LTDA', 'S', -1)");
    p.ExecutaAcao("ac_cad_empresa");
    ASSERT_EQ(p.PageCount(), 1);
    DMClient->cdsEmpresa->Open();
    // Leaves the registration's dataset on company 2 while the program works in company 1. Taking
    // the dataset's current row at closing would switch the company.
    ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 2));
    EXPECT_TRUE(p.FecharPagina(p.Page(0)));
    EXPECT_EQ(iID_EmpresaAtual, 1);
    EXPECT_EQ(DMClient->idEmpresa_DM, 1);
    EXPECT_EQ(p.pDadosEmpresa->text(), "Empresa : 1 - NOVO NOME  CNPJ : 99.888.777/0001-66");
}

// "Alterar Sequenciais DB" brings a generator that fell behind its table's keys up to them,
// and says so only when every sequence could be adjusted.
TEST_F(ShellTest, TheSequencesActionRaisesAGeneratorBehindItsKeys)
{
    TfPrincipal& p = Start();
    // The key 700 is put well above the generator, which the next statement sets back to 5, so the
    // keys it hands out could run into existing ones.
    exec("insert into TIPODOCUMENTO (ID, DESCRICAO) values (700, 'ACIMA DO SEQUENCIAL')");
    exec("alter sequence GEN_TIPODOCUMENTO_ID restart with 5");
    dialogs->clear();
    p.ExecutaAcao("ac_conf_reestruturadbgen");
    EXPECT_EQ(dialogs->lastText(), "Processo de Reestruturar Sequenciais feita com sucesso.");
    QSqlQuery q(DMServer->Conexao());
    // A gen_id with step 0 reads the generator without advancing it, so the check doesn't disturb
    // the value it looks at.
    q.exec("select gen_id(GEN_TIPODOCUMENTO_ID, 0) from RDB$DATABASE");
    q.next();
    // The generator stands exactly on the highest key, so the next one handed out is 701.
    EXPECT_EQ(q.value(0).toInt(), 700);

    // With the table gone one adjustment has to fail. The report must name that table, and the
    // closing message must not be the one for success.
    exec("drop table SMS_FORNECEDORES");
    dialogs->clear();
    p.ExecutaAcao("ac_conf_reestruturadbgen");
    EXPECT_TRUE(dialogs->sawText("Tabela:SMS_FORNECEDORES")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("terminou com erros")) << dialogs->lastText().toStdString();
}

TEST_F(ShellTest, DefaultBuffetDataIsAllOrNothing)
{
    TfPrincipal& p = Start();
    // The argument is appended to the query as it stands, so a where clause can follow the table
    // name, as some calls below make use of.
    auto contagem = [&](const QString& tabela) {
        QSqlQuery q(DMServer->Conexao());
        q.exec("select count(*) from " + tabela);
        q.next();
        return q.value(0).toInt();
    };
    exec("insert into TIPODOCUMENTO (ID, DESCRICAO) values (50, 'ANTIGO')");
    const int documentosAntes = contagem("TIPODOCUMENTO");
    // A statement that fails half-way leaves both tables as they were.
    exec("CREATE EXCEPTION E_TIPOPAGAMENTO_BLOQUEADO 'tipos de pagamento bloqueados'");
    // Raises the exception at the payment type with ID 12, the highest of the fixed ones, so that
    // the action fails after it has begun its work and there is something to undo.
    exec("CREATE TRIGGER TR_TIPOPAGAMENTO_BLOQUEIO FOR TIPOPAGAMENTO ACTIVE BEFORE INSERT POSITION 9 AS "
         "BEGIN IF (NEW.ID = 12) THEN EXCEPTION E_TIPOPAGAMENTO_BLOQUEADO; END");
    p.ExecutaAcao("ac_config_dadospadrao");
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Script\":"));
    // The count includes the office's own row with ID 50. It has to be unchanged although the
    // failing statement concerned the other table.
    EXPECT_EQ(contagem("TIPODOCUMENTO"), documentosAntes);
    // The trigger has to go before the runs below, which are expected to insert that very row.
    exec("DROP TRIGGER TR_TIPOPAGAMENTO_BLOQUEIO");

    // Asked first, saying what it replaces; a "Não" changes nothing.
    dialogs->clear();
    dialogs->answers = {IDNO};
    p.ExecutaAcao("ac_config_dadospadrao");
    // Exactly one dialog means the question was asked and no result was announced after the
    // refusal.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Definir os dados padrão do Buffet?\nOs Tipos de Documento e os Tipos de Pagamento "
                                                  "cadastrados serão substituídos"))
        << dialogs->shown[0].text.toStdString();
    EXPECT_EQ(contagem("TIPODOCUMENTO"), documentosAntes);
    // The second run finds the fixed rows already there and must succeed just the same, without
    // duplicates, which the counts below confirm.
    for (int vez = 0; vez < 2; ++vez) {
        dialogs->clear();
        p.ExecutaAcao("ac_config_dadospadrao");
        EXPECT_EQ(dialogs->lastText(), "Processo de definir o padrão feita com sucesso.");
    }
    QSqlQuery q(DMServer->Conexao());
    // The eleven fixed document types, and the office's own one kept.
    q.exec("select count(*), max(ID) from TIPODOCUMENTO where ID <= 11");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 11);
    EXPECT_EQ(q.value(1).toInt(), 11);
    EXPECT_EQ(contagem("TIPODOCUMENTO where ID = 50 and DESCRICAO = 'ANTIGO'"), 1);
    EXPECT_EQ(contagem("TIPOPAGAMENTO where ID <= 12"), 12);
    // The next type a form inserts gets a key past the default rows.
    q.exec("select gen_id(GEN_TIPOPAGAMENTO_ID, 0), gen_id(GEN_TIPODOCUMENTO_ID, 0) from RDB$DATABASE");
    q.next();
    // A generator at 12 gives 13 as its next key, past the twelve fixed rows. A higher value is
    // just as good, hence the lower bound.
    EXPECT_GE(q.value(0).toInt(), 12);
    EXPECT_GE(q.value(1).toInt(), 11);
    q.exec("select DESCRICAO, COMISSAO from TIPOPAGAMENTO where ID = 5");
    q.next();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("CARTÃO DE CRÉDITO"));
    EXPECT_EQ(q.value(1).toInt(), 3);
}

// On a database in use the default data keeps the office's own payment types (a receipt's
// payment refers to them) and what it set on the fixed ones, and adds the fixed ones missing.
TEST_F(ShellTest, DefaultBuffetDataKeepsTheOfficesOwnTypesAndSettings)
{
    TfPrincipal& p = Start();
    // "update or insert ... matching (ID)" changes the row with that key if there is one and
    // inserts it otherwise, so the test doesn't depend on what the database already holds.
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, TARIFA_CARTAO, COMISSAO) values (1, 'DINHEIRO', 1, 0, 0) matching (ID)");
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, TARIFA_CARTAO, COMISSAO) values (4, 'DEBITO', 4, 2.5, 1.5) matching (ID)");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO) values (40, 'PIX', 99)");
    // Removed so that the action has one of the fixed types to add.
    exec("delete from TIPOPAGAMENTO where ID = 9");
    dialogs->clear();
    p.ExecutaAcao("ac_config_dadospadrao");
    EXPECT_EQ(dialogs->lastText(), "Processo de definir o padrão feita com sucesso.");
    QSqlQuery q(DMServer->Conexao());
    // Makes the driver deliver decimal numbers as text, so that 2.5 is compared as written and not
    // as a rounded floating point value.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec("select ID, DESCRICAO, ID_NFCE_PAGTO, TARIFA_CARTAO, COMISSAO from TIPOPAGAMENTO where ID in (1, 4, 9, 40) order by ID");
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1|%2|%3|%4|%5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                      q.value(3).toString(), q.value(4).toString());
    // Row 4 gets the fixed description back but keeps its rate 2.5 and commission 1.5. Row 9 is
    // added again, and row 40, which belongs to the office, stays untouched. A null comes out as
    // an empty field between two bars.
    EXPECT_EQ(linhas, QStringList({"1|DINHEIRO|1|0|0", QStringLiteral("4|CARTÃO  DÉBITO|4|2.5|1.5"),
                                   QStringLiteral("9|CARTÃO MASTER CRÉDITO|3||0"), "40|PIX|99||"}));
}

TEST_F(ShellTest, ScreenshotOfTheMainWindowWithPages)
{
    Forms forms({{"TfCadFornecedor", "Fornecedor", 0}, {"TfCadVendedor", "Vendedor", 0}});
    TfPrincipal& p = Start();
    p.resize(1280, 720);
    ASSERT_TRUE(ShowAndWait(p));
    p.RibbonMenu->SetCurrentPage("Cadastros");
    p.ExecutaAcao("ac_cad_fornecedor");
    p.ExecutaAcao("ac_cad_vendedor");
    p.ExecutaAcao("ac_cad_fornecedor");
    // The label becomes a child of the page's form, which frees it. It needs an explicit show
    // because it is added to a form that is already visible.
    auto* rotulo = new QLabel("Formulário de teste", p.PageForm(p.ActivePage()));
    rotulo->move(20, 20);
    rotulo->show();
    p.StatusPanel[2]->setText("Cadastro de fornecedores");
    const QString file = SaveScreenshot(&p, "principal");
    for (const char* pagina : {"Pré Cadastros", "Relatórios", "Configurações"}) {
        p.RibbonMenu->SetCurrentPage(QString::fromUtf8(pagina));
        // The name takes the first five characters of the page's title, so "Relatórios" is saved
        // as "ribbon_Relat".
        SaveScreenshot(p.RibbonMenu, QStringLiteral("ribbon_") + QString::fromUtf8(pagina).left(5));
    }
    // Pictures are written when the environment variable is set. Otherwise SaveScreenshot returns
    // an empty name, and both cases are checked.
    if (qEnvironmentVariableIsSet("KORVA_SHOTS")) EXPECT_TRUE(QFile::exists(file));
    else EXPECT_TRUE(file.isEmpty());
}

TEST_F(ShellTest, ARealRegistrationFormOpensAsAPageAndAsAWindow)
{
    FormFactory::RegisterForm("TfCadUnidadeMedida", [](QWidget* o) { return new TfCadUnidadeMedida(o); });
    TfPrincipal& p = Start();
    p.resize(1280, 720);
    ASSERT_TRUE(ShowAndWait(p));
    p.ExecutaAcao("ac_pcad_unidademedida");
    ASSERT_EQ(p.PageCount(), 1);
    QWidget* form = p.PageForm(p.Page(0));
    EXPECT_EQ(form->property("NameMenuAction").toString(), "ac_pcad_unidademedida");
    // The page takes its caption from the title of the form, which is a real one here and brings
    // its own.
    EXPECT_EQ(p.PageCaption(p.Page(0)), form->windowTitle());
    QCoreApplication::processEvents();
    SaveScreenshot(&p, "principal_unidade_medida");
    EXPECT_TRUE(p.FecharPaginas());

    // With separate windows the same form is shown modally in a window of its own.
    exec("update CONFIGURACOES_GERAIS set ABRE_TELA_SEPARADA = 'S' where ID_EMPRESA = 1");
    // The settings were read while the window was starting. Closing the dataset drops those rows,
    // so the changed value is read afresh at the next use.
    DMClient->cdsConfiguracoesGerais->Close();
    QString titulo;
    // The title and the picture are taken inside the call, while the dialog still exists.
    dialogs->onShowModal = [&](QDialog* d) {
        titulo = d->windowTitle();
        SaveScreenshot(d, "janela_unidade_medida");
        return int(QDialog::Accepted);
    };
    p.ExecutaAcao("ac_pcad_unidademedida");
    FormFactory::UnregisterForm("TfCadUnidadeMedida");
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_FALSE(titulo.isEmpty());
}

TEST_F(ShellTest, TheSchemaUpgradeActionRunsTheUpgradeOnTheOpenDatabase)
{
    TfPrincipal& p = Start();
    // The stored-XML database of the fixture is the template's.
    const QString nfe = db->folder() + "/dbnfe.fdb";
    // A copy is used because the upgrade alters the database, and the template has to stay as it
    // is for other tests.
    ASSERT_TRUE(QFile::copy(korva::test::TemplateDbNfeFile(), nfe));
    // The copy takes over the template's permissions, so write access is granted explicitly for
    // the upgrade.
    QFile::setPermissions(nfe, QFile::ReadOwner | QFile::WriteOwner);
    // Points the connection file at the copy, so that the upgrade opens this database for the
    // stored XML.
    TIniFile(TDMServer::ConnectionFilePath()).WriteString("DBNFE", "database", nfe);
    TIniFile(TDMServer::ConnectionFilePath()).WriteString("DBNFE", "user_name", "SYSDBA");
    // What the "Processando..." window showed on the screen: the upgrade holds the
    // message loop, so it is painted with its text before the work or never.
    QStringList pintados;
    // Installed before the action runs, so that not even the first paint of the label is missed.
    PinturasDoRotulo pinturas(pintados);
    // Asked first, saying what it changes; a "Não" runs nothing.
    dialogs->answers = {IDNO};
    p.ExecutaAcao("ac_conf_reestruturadb");
    ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Alterar a estrutura do banco de dados?\nO banco de dados será levado ao formato "
                                                  "desta versão do programa"))
        << dialogs->shown[0].text.toStdString();
    // After the refusal the wait window must not have appeared at all.
    EXPECT_TRUE(pintados.isEmpty());
    dialogs->clear();
    p.ExecutaAcao("ac_conf_reestruturadb");
    EXPECT_EQ(dialogs->lastText(), "Estrutura alterada com sucesso.");
    EXPECT_TRUE(WaitWindowClosed());
    EXPECT_TRUE(dialogs->progressTexts.contains("Processando...: Aguarde... Reestruturando Banco de Dados."))
        << dialogs->progressTexts.join(" / ").toStdString();
    // The list checked above holds the texts given to the wait window, this one the texts painted
    // on the screen. A window that was never drawn would pass the first check and fail here.
    EXPECT_TRUE(pintados.contains("Aguarde... Reestruturando Banco de Dados.")) << pintados.join(" / ").toStdString();
}

TEST_F(ShellTest, EveryPageFitsTheWindowWhichKeepsItsSize)
{
    const QStringList classes = {"TfCadUnidadeMedida", "TfCalendario", "TfLog", "TfConfiguracoesGerais",
                                 "TfConfiguracoesLocais", "TfCadUsuarios", "TfCadPerfil", "TfCadAcessos"};
    RegistraFormsSeguranca();
    FormFactory::RegisterForm("TfCadUnidadeMedida", [](QWidget* o) { return new TfCadUnidadeMedida(o); });
    FormFactory::RegisterForm("TfCalendario", [](QWidget* o) { return new TfCalendario(o); });
    FormFactory::RegisterForm("TfLog", [](QWidget* o) { return new TfLog(o); });
    FormFactory::RegisterForm("TfConfiguracoesGerais", [](QWidget* o) { return new TfConfiguracoesGerais(o); });
    FormFactory::RegisterForm("TfConfiguracoesLocais", [](QWidget* o) { return new TfConfiguracoesLocais(o); });
    // Unregisters in its destructor, so the forms are removed also when a failed assertion leaves
    // the test early.
    struct Desregistra {
        QStringList c;
        ~Desregistra() { for (const QString& n : c) FormFactory::UnregisterForm(n); }
    } desregistra{classes};
    // Some of the forms may ask for the supervisor's password. Twenty answers are queued so that
    // the opening of eight classes doesn't run out of them.
    dialogs->supervisorPasswords.assign(20, QString::fromLatin1(kSenhaAdmin));

    // A screen of 1366 x 768, as the program runs maximized on it.
    TfPrincipal& p = Start();
    ASSERT_FALSE(p.Halted());
    const QSize tela(1366, 768);
    p.move(0, 0);
    p.resize(tela);
    ASSERT_TRUE(ShowAndWait(p));
    QCoreApplication::processEvents();
    ASSERT_EQ(p.size(), tela);
    QStringList abertas;
    for (const TAcaoInfo& a : TabelaAcoes()) {
        // Goes through the program's own table, so each form is opened by its real action, and any
        // other action that opens one of these classes as a page is tried as well.
        if (a.abertura != TAbertura::Pagina || !classes.contains(a.classeForm)) continue;
        SCOPED_TRACE(a.nome.toStdString());
        const int antes = p.PageCount();
        p.ExecutaAcao(a.nome);
        QCoreApplication::processEvents();
        // An action may run without adding a page, so the caption is noted just when the count has
        // grown.
        if (p.PageCount() > antes) abertas << a.caption;
        // The page scrolls inside the window; the window and its status bar stay on the screen.
        EXPECT_EQ(p.size(), tela);
        // A minimum size larger than the screen would push the window beyond it, so the hint is
        // checked besides the actual size.
        EXPECT_LE(p.minimumSizeHint().height(), tela.height());
        EXPECT_LE(p.minimumSizeHint().width(), tela.width());
        EXPECT_LE(p.StatusBarMenu->geometry().bottom(), p.height());
        EXPECT_TRUE(p.StatusBarMenu->isVisible());
        SaveScreenshot(&p, "pagina_" + a.nome);
    }
    EXPECT_TRUE(abertas.contains("Log do Sistema")) << abertas.join(", ").toStdString();
    EXPECT_TRUE(abertas.contains("Parâmetros Locais")) << abertas.join(", ").toStdString();
    EXPECT_GE(abertas.size(), 6) << abertas.join(", ").toStdString();
    // A page that needs more room than the window gives it scrolls.
    for (int i = 0; i < p.PageCount(); ++i) {
        QWidget* form = p.PageForm(p.Page(i));
        // A QScrollArea holds its widget inside a viewport, so the scroll area is the grandparent
        // of the form. A form without a parent gives null here and fails the check without being
        // dereferenced.
        auto* rolagem = qobject_cast<QScrollArea*>(form->parentWidget() ? form->parentWidget()->parentWidget() : nullptr);
        EXPECT_NE(rolagem, nullptr) << p.PageCaption(p.Page(i)).toStdString();
    }
    EXPECT_TRUE(p.FecharPaginas());
    // Closing the pages must not resize the window either.
    EXPECT_EQ(p.size(), tela);
}
