/*
 * Edits the settings kept in an INI file beside the program: receipt, NF-e and SAT, two receipt
 * printers, billing and real-estate folders. The constructor builds the pages once; each time the
 * window is shown by the program, the lists are refilled from the database, the pages are chosen
 * from the active modules and the controls are loaded from the file. Saving writes the controls
 * back, hidden pages included, and cancelling just loads again. The integrator keys follow a
 * separate path: the screen shows a mask, a changed flag on the edit decides whether a key is
 * rewritten, and the free functions reveal the stored value to callers. The test buttons work with
 * the ports and texts on screen, saved or not, through device services that may be absent.
 */
#include "shell/uConfiguracoesLocais.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/IntegradorFiscal.h"
#include "platform/PrivateFile.h"
#include "platform/Process.h"
#include "platform/SecretBox.h"
#include "shell/FormFactory.h"
#include "shell/ServicosDispositivos.h"
#include "shell/base/FormBaseHooks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// Flags in the printer, receipt and SAT sections are stored as these words, while the external
// sales flags use S and N. Loading compares for exactly SIM after trimming, so a missing key or
// other text reads as unticked.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");
// What a secret edit shows when a value is stored: never the value itself.
const QString kMascara = QStringLiteral("********");

// The position in this list is the number stored as MODELO_ID and also the index of the test page
// in paginasModelo. Reordering it would change the meaning of files already saved.
const QStringList& modelos()
{
    static const QStringList l = {QStringLiteral("Nenhuma Impressora"), QStringLiteral("BEMATECH - MP 20 Matricial"),
                                  QStringLiteral("BEMATECH - MP 2500 TH Térmica"), QStringLiteral("DARUMA    - DR 700 Térmica")};
    return l;
}
// Short names in the same order as modelos(): index 2 is stored as MODELO_ID 2 together with
// MODELO_NOME MP-2500. A new model needs an entry in both lists, a title in mostraPaginaModelo and
// a test page.
const QStringList& nomesModelo()
{
    static const QStringList l = {QStringLiteral("Nenhuma"), QStringLiteral("MP-20"), QStringLiteral("MP-2500"),
                                  QStringLiteral("DR-700")};
    return l;
}
// Gives eleven entries: LPT1, USB and COM1 to COM9. LPT1 has to stay first, because posicionaPorta
// falls back to index 0 when nothing is stored.
QStringList portas()
{
    QStringList l = {QStringLiteral("LPT1"), QStringLiteral("USB")};
    for (int i = 1; i <= 9; ++i) l << QStringLiteral("COM%1").arg(i);
    return l;
}

// The form copies this path into sArquivoIni when it is built; the key functions below ask for it
// again on each call, so they work without the form.
QString arquivoIni() { return ProgramFolder() + QStringLiteral("ConfigCaminhos.ini"); }

// Returns null when the widget's layout is not a form layout. Callers use the result unchecked, so
// pass only boxes made by grupo().
QFormLayout* formOfLocais(QWidget* w) { return qobject_cast<QFormLayout*>(w->layout()); }

// The page must already have a QVBoxLayout, since the cast is not checked; the constructor's
// pagina lambda gives each tab one. The box gets the form layout that formOfLocais() expects.
QGroupBox* grupo(QWidget* pagina, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, pagina);
    new QFormLayout(g);
    static_cast<QVBoxLayout*>(pagina->layout())->addWidget(g);
    return g;
}

// Positions a list on a stored value; a value the list lacks is added so it is kept.
void posiciona(QComboBox* c, const QString& valor)
{
    // Ids are compared as trimmed text, so padding in the file or in the database does not prevent
    // a match.
    const QString v = valor.trimmed();
    if (v.isEmpty()) {
        c->setCurrentIndex(0);
        return;
    }
    // Starts at 1 because preenche() puts the blank entry at index 0, which stands for no choice.
    for (int i = 1; i < c->count(); ++i)
        if (c->itemData(i).toString().trimmed() == v) {
            c->setCurrentIndex(i);
            return;
        }
    // The added entry shows the bare id and carries it as data too. With a stored 57 that is no
    // longer listed, the box shows 57 and the next save writes 57 again instead of losing it.
    c->addItem(v, v);
    c->setCurrentIndex(c->count() - 1);
}

// Refills a list without losing the selection. Each item's data is its trimmed id as text, which
// is what posiciona() searches for and what saving writes; with mostraId, id 12 appears as "12 - "
// followed by its text.
void preenche(QComboBox* c, const std::vector<TItemLista>& itens, bool mostraId)
{
    // Has to be read before clear(), which drops the current item and its data.
    const QVariant atual = c->currentData();
    c->clear();
    c->addItem(QString(), QVariant());
    for (const TItemLista& i : itens)
        c->addItem(mostraId ? i.id.toString().trimmed() + QStringLiteral(" - ") + i.texto : i.texto, i.id.toString().trimmed());
    // The data is invalid when the blank entry was selected or the box was still empty; the box
    // then stays on the blank entry just added.
    if (atual.isValid()) posiciona(c, atual.toString());
}

// Port lists have no blank entry and no item data, so the text itself is the value. An empty value
// selects LPT1, and a port outside the list, such as COM12, is appended so that saving keeps it.
void posicionaPorta(QComboBox* c, const QString& valor)
{
    const QString v = valor.trimmed();
    // MatchFixedString ignores case unless told otherwise, so a stored com3 finds COM3.
    int i = v.isEmpty() ? 0 : c->findText(v, Qt::MatchFixedString);
    if (i < 0) {
        c->addItem(v);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// Returns void, which lets the handlers below warn and leave in a single return statement.
void naoDisponivel(const QString& oque) { AvisoNaoDisponivel(oque); }

// Works on what the file holds, not on what is typed in the form: a new key reaches the callers
// only after it has been saved.
QString revela(const QString& secao, const QString& chave)
{
    return RevealSecret(TIniFile(arquivoIni()).ReadString(secao, chave, QString()).trimmed());
}

} // namespace

// These three give the revealed integrator keys to other code, btnTestarSATClick included. The
// first two have an edit on the NF-e page; ID_KEY_SISTEMA has none, and saving touches it only to
// protect a value still stored in clear.
QString ChaveIntegradorEmpresa() { return revela(QStringLiteral("SAT"), QStringLiteral("ID_KEY_EMPRESA")); }
QString ChaveIntegradorCancelamento() { return revela(QStringLiteral("SAT"), QStringLiteral("ID_KEY_SAT_CANCEL")); }
QString ChaveIntegradorSistema() { return revela(QStringLiteral("SAT"), QStringLiteral("ID_KEY_SISTEMA")); }

// The order matters: the tabs must exist before the cria methods fill them, and printer 0 must be
// built before printer 1, which connects to its authentication box.
TfConfiguracoesLocais::TfConfiguracoesLocais(QWidget* parent) : TfBase(parent)
{
    setObjectName(QStringLiteral("fConfiguracoesLocais"));
    setWindowTitle(QStringLiteral("Configurações Locais"));
    setProperty("Tag", 1);
    sArquivoIni = arquivoIni();

    auto* corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    pgcLocais = new QTabWidget(Corpo);
    pgcLocais->setObjectName(QStringLiteral("pgcLocais"));
    corpo->addWidget(pgcLocais);
    // Takes the member pointer by reference so that it both creates the tab and stores it. The
    // vertical layout set here is the one grupo() and criaImpressora() cast to.
    auto pagina = [this](QWidget*& p, const char* name, const QString& caption) {
        p = new QWidget(pgcLocais);
        p->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(p);
        l->setAlignment(Qt::AlignTop);
        pgcLocais->addTab(p, caption);
    };
    pagina(tsCupomVenda, "tsCupomVenda", QStringLiteral("Cupom Venda"));
    pagina(tsNFe, "tsNFe", QStringLiteral("NF-e"));
    pagina(tsImpressoras, "tsImpressoras", QStringLiteral("Impressoras"));
    pagina(tsImpressora2, "tsImpressora2", QStringLiteral("2ª Impressora"));
    pagina(tsCobranca, "tsCobranca", QStringLiteral("Cobrança"));
    pagina(tsImobiliaria, "tsImobiliaria", QStringLiteral("Imobiliária"));
    criaCupomVenda();
    criaNFe();
    criaImpressora(0, tsImpressoras);
    criaImpressora(1, tsImpressora2);
    criaCobranca();
    criaImobiliaria();

    pgcLocais->setCurrentWidget(tsCupomVenda);
    // The controls can be edited at any time and there are no records to add or remove, so only
    // the save and cancel actions are of use here.
    ac_incluir->setVisible(false);
    ac_alterar->setVisible(false);
    ac_excluir->setVisible(false);
    // Set after the pages are built, so the links made in criaImpressora carry the dated text to
    // the same printer's other test page. Only the first printer gets this starting text.
    imp[0].edtTextoAutenticacao->setText(QStringLiteral("Autencicacao ") + Clock::Today().toString(QStringLiteral("dd-MM-yyyy")));
    resize(900, 600);
}

TfConfiguracoesLocais::~TfConfiguracoesLocais() = default;

// ------------------------------------------------------------------ building

QLineEdit* TfConfiguracoesLocais::pasta(QWidget* box, const QString& legenda, bool arquivo, const QString& filtro)
{
    // Edit and button share one container because a form row takes a single field widget.
    auto* linha = new QWidget(box);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* e = new QLineEdit(linha);
    e->setMaxLength(255);
    auto* b = new QToolButton(linha);
    b->setText(QStringLiteral("..."));
    h->addWidget(e, 1);
    h->addWidget(b);
    formOfLocais(box)->addRow(legenda, linha);
    // The current text is passed to the dialog as its starting point. An empty answer means
    // nothing was chosen, and the edit then keeps its text.
    connect(b, &QToolButton::clicked, this, [e, legenda, arquivo, filtro] {
        const QString escolhido = arquivo ? Dialogs().OpenFileName(legenda, e->text(), filtro) : Dialogs().ChooseFolder(legenda, e->text());
        if (!escolhido.isEmpty()) e->setText(escolhido);
    });
    return e;
}

// The ICMS, CFOP, seller and payment boxes are created empty; reabreListas() fills them when the
// window is shown.
void TfConfiguracoesLocais::criaCupomVenda()
{
    QGroupBox* g = grupo(tsCupomVenda, QStringLiteral("Cupom de Venda"));
    cbICMS = new QComboBox(g);
    cbICMS->setObjectName(QStringLiteral("cbICMS"));
    formOfLocais(g)->addRow(QStringLiteral("ID ICMS - Praticado no Cupom de Venda "), cbICMS);
    cbCFOP = new QComboBox(g);
    cbCFOP->setObjectName(QStringLiteral("cbCFOP"));
    formOfLocais(g)->addRow(QStringLiteral("ID CFOP - Praticado no Cupom de Venda "), cbCFOP);
    chk2Vias = new QCheckBox(QStringLiteral("Emitir duas vias do Cupom na Impressora não Fiscal"), g);
    formOfLocais(g)->addRow(chk2Vias);
    chk3Vias = new QCheckBox(QStringLiteral("Emitir Três vias do Cupom na 2ª Impressora não Fiscal"), g);
    formOfLocais(g)->addRow(chk3Vias);

    // Kept in a member because aplicaVisibilidade() shows this box only when the external sales
    // layout is the one chosen.
    gbVendasExternas = grupo(tsCupomVenda, QStringLiteral("Vendas Externas"));
    cbVendedor = new QComboBox(gbVendasExternas);
    formOfLocais(gbVendasExternas)->addRow(QStringLiteral("Vendedor Principal:"), cbVendedor);
    chkFixaFormaPagto = new QCheckBox(QStringLiteral("Usar Forma de Pagamento padrão:"), gbVendasExternas);
    cbFormaPagto = new QComboBox(gbVendasExternas);
    // The check box takes the place of the row's label, so the flag and the payment form it refers
    // to sit on one line.
    formOfLocais(gbVendasExternas)->addRow(chkFixaFormaPagto, cbFormaPagto);
    chkPermiteDesconto = new QCheckBox(QStringLiteral("Permitir Desconto na venda"), gbVendasExternas);
    formOfLocais(gbVendasExternas)->addRow(chkPermiteDesconto);
    chkPermiteAcrescimo = new QCheckBox(QStringLiteral("Permitir acréscimo na venda"), gbVendasExternas);
    formOfLocais(gbVendasExternas)->addRow(chkPermiteAcrescimo);
    edtNumOrcamento = new QLineEdit(gbVendasExternas);
    // Matches the cut to 8 characters made when saving.
    edtNumOrcamento->setMaxLength(8);
    edtNumOrcamento->setMaximumWidth(100);
    formOfLocais(gbVendasExternas)->addRow(QStringLiteral("Próximo número de orçamento:"), edtNumOrcamento);
    formOfLocais(gbVendasExternas)->addRow(new QLabel(QStringLiteral("* 0 (zero) para não incrementar"), gbVendasExternas));
}

void TfConfiguracoesLocais::criaNFe()
{
    QGroupBox* g = grupo(tsNFe, QStringLiteral("NF-e"));
    edtDiretorioNFe = pasta(g, QStringLiteral("Salvar arquivos gerados da NF-e em"));
    edtDiretorioNFe->setObjectName(QStringLiteral("edtDiretorioNFe"));

    g = grupo(tsNFe, QStringLiteral("S@T CF-e"));
    chkUsarSAT = new QCheckBox(QStringLiteral("Usar S@T CF-e nessa máquina"), g);
    formOfLocais(g)->addRow(chkUsarSAT);
    cbSAT = new QComboBox(g);
    cbSAT->setObjectName(QStringLiteral("cbSAT"));
    formOfLocais(g)->addRow(QStringLiteral("Equipamento S@T :"), cbSAT);
    edtCaminhoDLL = pasta(g, QStringLiteral("DLL do SAT"), true, QStringLiteral("Biblioteca do SAT (*.so *.dll)"));
    btnTestarSAT = new QPushButton(QStringLiteral("Testar SAT"), g);
    btnTestarSAT->setObjectName(QStringLiteral("btnTestarSAT"));
    formOfLocais(g)->addRow(btnTestarSAT);
    // RunHandler wraps the click, as it does for the printer test buttons, so those handlers all
    // run through one common entry.
    connect(btnTestarSAT, &QPushButton::clicked, this, [this] { RunHandler([this] { btnTestarSATClick(); }); });

    gbConfigVinco = grupo(tsNFe, QStringLiteral("Configurações Vinco"));
    edtIdKeyEmpresa = new QLineEdit(gbConfigVinco);
    edtIdKeyEmpresa->setObjectName(QStringLiteral("edtIdKeyEmpresa"));
    edtIdKeySatCancel = new QLineEdit(gbConfigVinco);
    edtIdKeySatCancel->setObjectName(QStringLiteral("edtIdKeySatCancel"));
    // Both key edits must use textEdited for the flag: it is emitted for typing but not for
    // setText(), so carregaSegredo() can show the mask without marking the key as changed.
    for (QLineEdit* e : {edtIdKeyEmpresa, edtIdKeySatCancel}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(64);
        // Typing replaces the stored key; until then the stored key stays as it is.
        connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty("alterado", true); });
    }
    formOfLocais(gbConfigVinco)->addRow(QStringLiteral("ID Key S@T"), edtIdKeyEmpresa);
    formOfLocais(gbConfigVinco)->addRow(QStringLiteral("ID Key S@T Cancelamento"), edtIdKeySatCancel);
}

// Builds the page of one printer, with i as 0 or 1. It runs once per printer, and the controls go
// into imp[i], where loading, saving and the tests find them by the same index.
void TfConfiguracoesLocais::criaImpressora(int i, QWidget* pagina)
{
    TImpressora& p = imp[i];
    QGroupBox* g = grupo(pagina, i == 0 ? QStringLiteral("Impressora") : QStringLiteral("2ª Impressora"));
    p.cbModelo = new QComboBox(g);
    p.cbModelo->setObjectName(QStringLiteral("cbModelo%1").arg(i + 1));
    // Filled before currentIndexChanged is connected further down, so the selection of the first
    // item does not reach mostraPaginaModelo() while the pages are still missing.
    p.cbModelo->addItems(modelos());
    formOfLocais(g)->addRow(QStringLiteral("Marca / Modelo de Impressora"), p.cbModelo);
    p.cbPorta = new QComboBox(g);
    p.cbPorta->addItems(portas());
    formOfLocais(g)->addRow(QStringLiteral("Selecionar a Porta de Comunicação : "), p.cbPorta);
    p.cbPortaAutenticacao = new QComboBox(g);
    p.cbPortaAutenticacao->addItems(portas());
    formOfLocais(g)->addRow(QStringLiteral("Porta da Impressora de Autenticação : "), p.cbPortaAutenticacao);
    p.edtAutenticacao = new QLineEdit(g);
    p.edtAutenticacao->setMaxLength(8);
    p.edtAutenticacao->setMaximumWidth(100);
    formOfLocais(g)->addRow(QStringLiteral("Complemento Autenticação :"), p.edtAutenticacao);
    formOfLocais(g)->addRow(new QLabel(QStringLiteral("Dddmmaaa-Hhhmmss R$0,00 ID0"), g));
    p.chkUsarAutenticacao = new QCheckBox(
        QStringLiteral("Usar / Definir Impressora para Autenticar pagamentos. ( se não, então imprime documento de Recibo )"), g);
    formOfLocais(g)->addRow(p.chkUsarAutenticacao);
    // Only the first printer has a cutter line count, so spLinhas is a single member and LINHAS is
    // stored only in the first printer's section.
    if (i == 0) {
        spLinhas = new QSpinBox(g);
        spLinhas->setRange(0, 20);
        formOfLocais(g)->addRow(QStringLiteral("Linhas para acionar a guilhotina :"), spLinhas);
    } else {
        // The second printer's authentication flag follows the first printer's box.
        p.chkUsarAutenticacao->setEnabled(false);
        // The box is disabled for the user, but setChecked still works on a disabled widget, so it
        // follows each toggle of the first printer's box.
        connect(imp[0].chkUsarAutenticacao, &QCheckBox::toggled, p.chkUsarAutenticacao, &QCheckBox::setChecked);
    }

    // The model's picture and test page.
    p.lblModelo = new QLabel(pagina);
    p.lblModelo->setAlignment(Qt::AlignCenter);
    p.lblModelo->setFrameShape(QFrame::StyledPanel);
    p.lblModelo->setMinimumHeight(28);
    static_cast<QVBoxLayout*>(pagina->layout())->addWidget(p.lblModelo);
    p.paginasModelo = new QStackedWidget(pagina);
    static_cast<QVBoxLayout*>(pagina->layout())->addWidget(p.paginasModelo);
    // This blank page takes index 0, the "no printer" model, and so shifts the test pages to
    // indexes 1, 2 and 3.
    p.paginasModelo->addWidget(new QWidget);  // none

    // The callback is copied into the connection, so the handlers passed in must capture i by
    // value; a reference to the parameter would dangle once this method returns.
    auto botao = [this](QWidget* box, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, box);
        connect(b, &QPushButton::clicked, this, [f] { RunHandler(f); });
        return b;
    };
    // Builds one test page and appends it to the stack. Capturing by reference is fine here
    // because the lambda runs only during this method; p refers to a member of the form and
    // outlives it.
    auto paginaTestes = [&](const QString& titulo, bool mp2500, bool daruma) {
        auto* box = new QGroupBox(titulo);
        auto* f = new QFormLayout(box);
        if (mp2500) {
            p.edtTextoMP2500 = new QLineEdit(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789"), box);
            f->addRow(botao(box, QStringLiteral("Imprimir Texto ao lado."), [this, i] { TestarMP2500Texto(i); }), p.edtTextoMP2500);
            f->addRow(botao(box, QStringLiteral("Verificar o Status da Impressora."), [this, i] { TestarMP2500Status(i); }));
        } else {
            auto* texto = new QLineEdit(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"), box);
            auto* arquivo = new QLineEdit(box);
            auto* autent = new QLineEdit(box);
            // The first page built without the mp2500 flag supplies the edits kept in p; the test
            // methods read only those. A later page of that kind gets its own edits and mirrors
            // them.
            if (!p.edtTexto) {
                p.edtTexto = texto;
                p.edtArquivo = arquivo;
                p.edtTextoAutenticacao = autent;
            } else {
                // Both DR-700 and MP-20 pages share the same test texts.
                connect(texto, &QLineEdit::textChanged, p.edtTexto, &QLineEdit::setText);
                // The links run both ways without looping, since QLineEdit emits textChanged only
                // when the text differs. Typing A here sets the kept edit to A, whose signal sets
                // A back here, changes nothing and stops.
                connect(p.edtTexto, &QLineEdit::textChanged, texto, &QLineEdit::setText);
                connect(arquivo, &QLineEdit::textChanged, p.edtArquivo, &QLineEdit::setText);
                connect(p.edtArquivo, &QLineEdit::textChanged, arquivo, &QLineEdit::setText);
                connect(autent, &QLineEdit::textChanged, p.edtTextoAutenticacao, &QLineEdit::setText);
                connect(p.edtTextoAutenticacao, &QLineEdit::textChanged, autent, &QLineEdit::setText);
            }
            f->addRow(botao(box, QStringLiteral("Verificar o Status da Impressora."), [this, i] { TestarStatus(i); }));
            f->addRow(botao(box, QStringLiteral("Imprimir Texto ao lado."), [this, i] { TestarTexto(i); }), texto);
            auto* linhaArq = new QWidget(box);
            auto* h = new QHBoxLayout(linhaArq);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(arquivo, 1);
            auto* escolhe = new QToolButton(linhaArq);
            escolhe->setText(QStringLiteral("..."));
            h->addWidget(escolhe);
            connect(escolhe, &QToolButton::clicked, this, [arquivo] {
                const QString a = Dialogs().OpenFileName(QStringLiteral("Arquivo de teste"), arquivo->text(), QStringLiteral("Texto (*.txt)"));
                if (!a.isEmpty()) arquivo->setText(a);
            });
            f->addRow(botao(box, QStringLiteral("Imprimir Arquivo ao lado."), [this, i] { TestarArquivo(i); }), linhaArq);
            f->addRow(botao(box, QStringLiteral("Autenticar &Documento"), [this, i] { TestarAutenticacao(i); }), autent);
            auto* memo = new QPlainTextEdit(box);
            memo->setMaximumHeight(60);
            memo->setReadOnly(true);
            // The first memo is the one TestarStatusMemo() appends to. A later page's memo is only
            // a copy, refreshed whole on each change, so text added to that copy directly would be
            // lost.
            if (!p.memoStatus) p.memoStatus = memo;
            else connect(p.memoStatus, &QPlainTextEdit::textChanged, memo, [memo, src = p.memoStatus] { memo->setPlainText(src->toPlainText()); });
            f->addRow(botao(box, QStringLiteral("Status da impressora"), [this, i] { TestarStatusMemo(i); }), memo);
            if (daruma) f->addRow(botao(box, QStringLiteral("Chama Sistema Daruma"), [this] { ChamaSistemaDaruma(); }));
        }
        p.paginasModelo->addWidget(box);
    };
    // The order of these calls fixes the stack indexes: they must come out as 1, 2 and 3 to match
    // modelos(). Swapping two of them would show the wrong test page for a model.
    paginaTestes(QStringLiteral("Bematech MP-20"), false, false);
    paginaTestes(QStringLiteral("Bematech MP-2500"), true, false);
    paginaTestes(QStringLiteral("Daruma DR-700"), false, true);
    connect(p.cbModelo, &QComboBox::currentIndexChanged, this, [this, i] { mostraPaginaModelo(i); });
    // The box already stands on its first item, so no signal will arrive for it; this call sets
    // the starting page and hides the caption.
    mostraPaginaModelo(i);
}

void TfConfiguracoesLocais::criaCobranca()
{
    QGroupBox* g = grupo(tsCobranca, QStringLiteral("Cobrança"));
    edtDirRemessa = pasta(g, QStringLiteral("Salvar arquivos de remessa em:"));
    edtDirRetorno = pasta(g, QStringLiteral("Diretório do arquivo de retorno:"));
}

// These are folder pickers, since pasta() is called without its file option; the note under the
// first one is only text and nothing checks it.
void TfConfiguracoesLocais::criaImobiliaria()
{
    QGroupBox* g = grupo(tsImobiliaria, QStringLiteral("Imobiliária"));
    edtModelosBase = pasta(g, QStringLiteral("MODELOS BASE salvo em:"));
    formOfLocais(g)->addRow(new QLabel(QStringLiteral("Observação: É aconselhável manter os modelos salvos em pasta compartilhada na rede."), g));
    edtCaminhoDocs = pasta(g, QStringLiteral("Diretorio para salvar os Novos Documentos do Alguel"));
    edtCaminhoImovel = pasta(g, QStringLiteral("Diretorio para salvar os Novos Documentos do Imóvel"));
}

// Brings the test page and the caption in line with the selected model. It runs on each selection
// change and again after loading and saving.
void TfConfiguracoesLocais::mostraPaginaModelo(int i)
{
    const int m = imp[i].cbModelo->currentIndex();
    // A box without a selection reports -1, which is shown as the blank page 0.
    imp[i].paginasModelo->setCurrentIndex(m < 0 ? 0 : m);
    // Same order as modelos(), with an empty title for "no printer", whose caption is hidden.
    static const QStringList titulos = {QString(), QStringLiteral("Bematech MP-20"), QStringLiteral("Bematech MP-2500"),
                                        QStringLiteral("Daruma DR-700")};
    imp[i].lblModelo->setText(m > 0 ? titulos.value(m) : QString());
    imp[i].lblModelo->setVisible(m > 0);
}

// ------------------------------------------------------------------ show, load, save

void TfConfiguracoesLocais::showEvent(QShowEvent* e)
{
    TfBase::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Loading again at that point would throw away changes not yet saved.
    if (e->spontaneous()) return;
    // The lists come first so that carrega() finds the stored ids among the real entries and their
    // descriptions, rather than appending bare ids to empty boxes.
    reabreListas();
    aplicaVisibilidade();
    carrega();
}

void TfConfiguracoesLocais::reabreListas()
{
    // Without the data module the boxes stay as they are. On boxes still empty, posiciona() then
    // adds the stored id as the only entry.
    if (!DMClient) return;
    preenche(cbICMS, ListasConfiguracao::ICMS(), true);
    preenche(cbCFOP, ListasConfiguracao::CFOPs(), true);
    preenche(cbSAT, ListasConfiguracao::EquipamentosSAT(), false);
    preenche(cbVendedor, ListasConfiguracao::Vendedores(DMClient->idEmpresa_DM), false);
    // The flag is handed to the list query along with the current company and decides whether
    // payment forms are taken from all companies.
    const bool todas = ConfigGerais::FormasPagamentoDeTodasEmpresas();
    preenche(cbFormaPagto, ListasConfiguracao::FormasPagamento(DMClient->idEmpresa_DM, todas), false);
}

// Picks the tabs by module. The first match wins, in the order written, so with both the events
// and the external sales modules on, the events pages are used. Without a data module all flags
// are false and the last, general set applies.
void TfConfiguracoesLocais::aplicaVisibilidade()
{
    const bool imobiliaria = DMClient && DMClient->bModuloImobiliaria;
    const bool loteamento = DMClient && DMClient->bModuloLoteamento;
    const bool autorizacoes = DMClient && DMClient->bModuloAutorizacoes;
    const bool eventos = DMClient && DMClient->bModuloEventos;
    const bool externas = DMClient && DMClient->bModuloVendas_Externas;
    std::vector<QWidget*> visiveis;
    if (imobiliaria) visiveis = {tsImpressoras, tsCobranca, tsImobiliaria};
    else if (loteamento) visiveis = {tsImpressoras, tsCobranca};
    else if (autorizacoes) visiveis = {tsImpressoras};
    // The buffet's ribbon reaches the company form, the notes, the quotes and the receipts,
    // which keep their NF-e and CF-e SAT settings on the NF-e page and the ICMS and CFOP of
    // their items on the receipt page.
    else if (eventos) visiveis = {tsCupomVenda, tsNFe, tsImpressoras, tsCobranca};
    else if (externas) visiveis = {tsCupomVenda, tsNFe, tsImpressoras};
    else visiveis = {tsCupomVenda, tsNFe, tsImpressoras, tsImpressora2, tsCobranca};
    // Repeats the order of the chain above: the box appears only when the external sales branch
    // was the one taken. A module added to the chain ahead of it must be added here too.
    gbVendasExternas->setVisible(!imobiliaria && !loteamento && !autorizacoes && !eventos && externas);
    for (int i = 0; i < pgcLocais->count(); ++i) {
        QWidget* w = pgcLocais->widget(i);
        pgcLocais->setTabVisible(i, std::find(visiveis.begin(), visiveis.end(), w) != visiveis.end());
    }
    // The page that was open may just have been hidden, so the first visible tab takes its place.
    if (!pgcLocais->isTabVisible(pgcLocais->currentIndex()))
        for (int i = 0; i < pgcLocais->count(); ++i)
            if (pgcLocais->isTabVisible(i)) { pgcLocais->setCurrentIndex(i); break; }
    // Value 0 is the setting under which btnTestarSATClick() goes through the fiscal integrator,
    // the route that reads these keys; with another value the keys are not needed and the box is
    // hidden.
    gbConfigVinco->setVisible(ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) == 0);
}

// Shows whether a key is stored without revealing it. The mask has a fixed length, so it tells
// nothing about the length of the real key.
void TfConfiguracoesLocais::carregaSegredo(QLineEdit* e, const QString& chave)
{
    const QString guardado = TIniFile(sArquivoIni).ReadString(QStringLiteral("SAT"), chave, QString()).trimmed();
    e->setText(guardado.isEmpty() ? QString() : kMascara);
    e->setPlaceholderText(guardado.isEmpty() ? QString() : QStringLiteral("(gravada)"));
    // Clears the mark left by earlier typing, so that the next save leaves the stored key alone.
    e->setProperty("alterado", false);
}

// Copies the file into the controls and writes nothing. Missing keys read as empty text, which
// gives blank choices, unticked boxes and the first port. The lists should already be filled.
void TfConfiguracoesLocais::carrega()
{
    TIniFile ini(sArquivoIni);
    auto ler = [&ini](const char* s, const char* k) { return ini.ReadString(QString::fromLatin1(s), QString::fromLatin1(k), QString()); };
    auto sim = [&](const char* s, const char* k) { return ler(s, k).trimmed() == kSim; };
    auto s = [&](const char* sec, const char* k) { return ler(sec, k).trimmed() == QLatin1String("S"); };

    posiciona(cbICMS, ler("CupomVenda", "ID_ICMS"));
    posiciona(cbCFOP, ler("CupomVenda", "ID_CFOP"));
    chk2Vias->setChecked(sim("CupomVenda", "2ViasNaoFiscal"));
    chk3Vias->setChecked(sim("CupomVenda", "3ViasNaoFiscal"));
    edtDiretorioNFe->setText(ler("NFe", "DiretorioNFe"));
    for (int i = 0; i < 2; ++i) {
        // The second printer carries the suffix 2 in both places: its port is key PORTA2 in
        // section ConfiguracaoImpressoras2. The save method builds the same names, so the two must
        // change together.
        const QString suf = i == 0 ? QString() : QStringLiteral("2");
        const QString sec = i == 0 ? QStringLiteral("ConfiguracaoImpressoras") : QStringLiteral("ConfiguracaoImpressoras2");
        bool ok = false;
        const int m = ini.ReadString(sec, QStringLiteral("MODELO_ID") + suf, QString()).trimmed().toInt(&ok);
        // Text that is not a number, or a number outside the list such as 4 with four models,
        // falls back to 0, no printer.
        imp[i].cbModelo->setCurrentIndex(ok && m >= 0 && m < modelos().size() ? m : 0);
        posicionaPorta(imp[i].cbPorta, ini.ReadString(sec, QStringLiteral("PORTA") + suf, QString()));
        posicionaPorta(imp[i].cbPortaAutenticacao, ini.ReadString(sec, QStringLiteral("PORTA_AUTENTICACAO") + suf, QString()));
        imp[i].edtAutenticacao->setText(ini.ReadString(sec, QStringLiteral("AUTENTICACAO") + suf, QString()).trimmed());
        // For printer 0 this also ticks or clears the second box through the toggled link. The
        // next pass then sets that box from its own key.
        imp[i].chkUsarAutenticacao->setChecked(ini.ReadString(sec, QStringLiteral("USAR_AUTENTICACAO") + suf, QString()).trimmed() == kSim);
    }
    // toInt() gives 0 for missing or invalid text, and the bounds are those of the spin box: 35
    // loads as 20 and -3 as 0.
    spLinhas->setValue(qBound(0, ler("ConfiguracaoImpressoras", "LINHAS").trimmed().toInt(), 20));
    edtDirRemessa->setText(ler("Cobranca", "DIR_REMESSA"));
    edtDirRetorno->setText(ler("Cobranca", "DIR_RETORNO"));
    posiciona(cbVendedor, ler("VendasExternas", "VENDEDOR"));
    posiciona(cbFormaPagto, ler("VendasExternas", "FORMA_PAGTO"));
    chkFixaFormaPagto->setChecked(s("VendasExternas", "FIXA_FORMA_PAGTO"));
    chkPermiteDesconto->setChecked(s("VendasExternas", "PERMITE_DESCONTO"));
    chkPermiteAcrescimo->setChecked(s("VendasExternas", "PERMITE_ACRESCIMO"));
    edtNumOrcamento->setText(ler("VendasExternas", "NUM_ORCAMENTO").trimmed());
    chkUsarSAT->setChecked(sim("SAT", "USAR_NA_MAQUINA"));
    carregaSegredo(edtIdKeyEmpresa, QStringLiteral("ID_KEY_EMPRESA"));
    carregaSegredo(edtIdKeySatCancel, QStringLiteral("ID_KEY_SAT_CANCEL"));
    posiciona(cbSAT, ler("SAT", "ID_SAT"));
    edtCaminhoDLL->setText(ler("SAT", "CAMINHO_DLL"));
    edtModelosBase->setText(ler("IMOBILIARIA", "MODELOS_BASE"));
    edtCaminhoDocs->setText(ler("IMOBILIARIA", "CAMINHO_DOCS"));
    edtCaminhoImovel->setText(ler("IMOBILIARIA", "CAMINHO_IMOVEL"));
    mostraPaginaModelo(0);
    mostraPaginaModelo(1);
}

// Decides what saving does with one key and returns the protected text. gravar reports whether to
// write it; when it comes back false the returned text is empty and must not be written, or it
// would erase the stored key. A null edit stands for a key the form does not show.
QString TfConfiguracoesLocais::segredoAGravar(QLineEdit* e, const QString& chave, bool& gravar) const
{
    gravar = false;
    if (e && e->property("alterado").toBool()) {
        // Emptying the edit also counts as typing, so the key is then rewritten from an empty
        // text.
        gravar = true;
        return ProtectSecret(e->text().trimmed());
    }
    // A key an older version kept in clear is protected now.
    const QString guardado = TIniFile(sArquivoIni).ReadString(QStringLiteral("SAT"), chave, QString()).trimmed();
    // A key that is absent or already protected needs no write.
    if (guardado.isEmpty() || IsProtectedSecret(guardado)) return QString();
    gravar = true;
    return ProtectSecret(guardado);
}

// Writes all settings, from hidden pages too, then returns the key edits to their masked state.
// The section and key names must stay in step with carrega().
void TfConfiguracoesLocais::tbtnSalvarClick()
{
    // The protected keys first: when they cannot be protected, nothing is written.
    struct Segredo { QString chave; QString valor; bool gravar; };
    std::vector<Segredo> segredos;
    // The null edit makes segredoAGravar() skip the typed case, so the system key is considered
    // only for protection of a value in clear.
    for (const auto& [e, chave] : std::vector<std::pair<QLineEdit*, QString>>{
             {edtIdKeyEmpresa, QStringLiteral("ID_KEY_EMPRESA")},
             {edtIdKeySatCancel, QStringLiteral("ID_KEY_SAT_CANCEL")},
             {nullptr, QStringLiteral("ID_KEY_SISTEMA")}}) {
        Segredo s{chave, QString(), false};
        s.valor = segredoAGravar(e, chave, s.gravar);
        segredos.push_back(s);
    }
    // Integrator keys and addresses of this computer: its user only reads the file.
    MakePrivateFile(sArquivoIni);
    TIniFile ini(sArquivoIni);
    auto w = [&ini](const char* s, const char* k, const QString& v) { ini.WriteString(QString::fromLatin1(s), QString::fromLatin1(k), v); };
    auto simNao = [](bool b) { return b ? kSim : kNao; };
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };

    // The blank entry has no data, so choosing it stores an empty text, which loads back as the
    // blank entry.
    w("CupomVenda", "ID_ICMS", cbICMS->currentData().toString());
    w("CupomVenda", "ID_CFOP", cbCFOP->currentData().toString());
    w("CupomVenda", "2ViasNaoFiscal", simNao(chk2Vias->isChecked()));
    w("CupomVenda", "3ViasNaoFiscal", simNao(chk3Vias->isChecked()));
    w("NFe", "DiretorioNFe", edtDiretorioNFe->text().trimmed().left(255));
    // Authentication on both printers follows the first printer's box; off when either has no printer.
    const bool semImpressora = imp[0].cbModelo->currentIndex() <= 0 || imp[1].cbModelo->currentIndex() <= 0;
    // Used for both printers below. With models 1 and 2 and the box ticked, both sections get SIM;
    // with models 1 and 0, both get NÃO even though the box is ticked.
    const bool usarAutenticacao = imp[0].chkUsarAutenticacao->isChecked() && !semImpressora;
    for (int i = 0; i < 2; ++i) {
        const QString suf = i == 0 ? QString() : QStringLiteral("2");
        const QString sec = i == 0 ? QStringLiteral("ConfiguracaoImpressoras") : QStringLiteral("ConfiguracaoImpressoras2");
        // Turns the -1 of a box without a selection into 0, so the id is a valid index for
        // nomesModelo() and for the next load.
        const int m = qMax(0, imp[i].cbModelo->currentIndex());
        ini.WriteString(sec, QStringLiteral("MODELO_ID") + suf, QString::number(m));
        ini.WriteString(sec, QStringLiteral("MODELO_NOME") + suf, nomesModelo().value(m));
        ini.WriteString(sec, QStringLiteral("PORTA") + suf, imp[i].cbPorta->currentText());
        ini.WriteString(sec, QStringLiteral("PORTA_AUTENTICACAO") + suf, imp[i].cbPortaAutenticacao->currentText());
        ini.WriteString(sec, QStringLiteral("AUTENTICACAO") + suf, imp[i].edtAutenticacao->text().trimmed().left(8));
        ini.WriteString(sec, QStringLiteral("USAR_AUTENTICACAO") + suf, simNao(usarAutenticacao));
        if (i == 0) ini.WriteString(sec, QStringLiteral("LINHAS"), QString::number(spLinhas->value()));
    }
    w("Cobranca", "DIR_REMESSA", edtDirRemessa->text().trimmed());
    w("Cobranca", "DIR_RETORNO", edtDirRetorno->text().trimmed());
    // Written only when a real entry is selected. Index 0 leaves the stored seller as it is, which
    // also keeps it when the list could not be filled and the stored id is the only entry. The
    // payment form follows the same rule.
    if (cbVendedor->currentIndex() > 0) w("VendasExternas", "VENDEDOR", cbVendedor->currentData().toString());
    if (cbFormaPagto->currentIndex() > 0) w("VendasExternas", "FORMA_PAGTO", cbFormaPagto->currentData().toString());
    w("VendasExternas", "FIXA_FORMA_PAGTO", sn(chkFixaFormaPagto->isChecked()));
    w("VendasExternas", "PERMITE_DESCONTO", sn(chkPermiteDesconto->isChecked()));
    w("VendasExternas", "PERMITE_ACRESCIMO", sn(chkPermiteAcrescimo->isChecked()));
    w("VendasExternas", "NUM_ORCAMENTO", edtNumOrcamento->text().trimmed().left(8));
    w("SAT", "USAR_NA_MAQUINA", simNao(chkUsarSAT->isChecked()));
    // Keys that were neither retyped nor in need of protection keep their stored text untouched.
    for (const Segredo& s : segredos)
        if (s.gravar) ini.WriteString(QStringLiteral("SAT"), s.chave, s.valor);
    w("SAT", "ID_SAT", cbSAT->currentData().toString());
    w("SAT", "CAMINHO_DLL", edtCaminhoDLL->text().trimmed());
    w("IMOBILIARIA", "MODELOS_BASE", edtModelosBase->text().trimmed());
    w("IMOBILIARIA", "CAMINHO_DOCS", edtCaminhoDocs->text().trimmed());
    w("IMOBILIARIA", "CAMINHO_IMOVEL", edtCaminhoImovel->text().trimmed());
    // Puts the mask back over a key just typed and clears its flag; without this, a second save
    // would write the same key again.
    carregaSegredo(edtIdKeyEmpresa, QStringLiteral("ID_KEY_EMPRESA"));
    carregaSegredo(edtIdKeySatCancel, QStringLiteral("ID_KEY_SAT_CANCEL"));
    mostraPaginaModelo(0);
    mostraPaginaModelo(1);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Parâmetros gravados com sucesso."));
}

// Discards unsaved changes by reading the file again. The lists are not refilled, so they keep the
// entries from the last time the window was shown.
void TfConfiguracoesLocais::tbtnCancelarClick() { carrega(); }

// ------------------------------------------------------------------ tests

QString TfConfiguracoesLocais::porta(int i) const { return imp[i].cbPorta->currentText(); }

// Prints the sample text in a fixed order: set the model, open the port, print, cut, close. The
// driver answers 1 on success. A failure in the first two steps ends the test at once; after that,
// the port is closed whatever happened.
void TfConfiguracoesLocais::TestarMP2500Texto(int i)
{
    auto& fabrica = ServicosDispositivos().Bematech;
    // The factory may be unset or may return null; both cases end in the "not available" message.
    std::unique_ptr<IBematech> b = fabrica ? fabrica() : nullptr;
    if (!b) return naoDisponivel(QStringLiteral("A comunicação com a impressora Bematech MP-2500"));
    auto erro = [](const QString& etapa, int r) {
        ShowMessage(etapa + QStringLiteral(" - Erro de comunicação! Retorno=") + QString::number(r));
    };
    int r = b->ConfiguraModeloImpressora(8);
    if (r != 1) return erro(QStringLiteral("Modelo Impressora"), r);
    r = b->IniciaPorta(porta(i));
    if (r != 1) return erro(QStringLiteral("Iniciar Porta"), r);
    // The added line ends feed the paper past the text before the cut.
    const QString texto = imp[i].edtTextoMP2500->text() + QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    r = b->FormataTX(texto, 2, 0, 0, 0, 0);
    if (r == -2) Dialogs().MessageBox(QStringLiteral("Parâmetro Inválido"), QStringLiteral("Erro!"), MB_OK | MB_ICONERROR);
    else if (r != 1) ShowMessage(QStringLiteral("Erro de comunicação/Execução"));
    // The paper is cut only if the text was printed. r is reused for the cut, whose failure is
    // reported but does not prevent the close below.
    if (r == 1) {
        r = b->AcionaGuilhotina(1);
        if (r != 1) erro(QStringLiteral("Guilhotina"), r);
    }
    r = b->FechaPorta();
    if (r != 1) erro(QStringLiteral("Fechar Porta"), r);
}

// Checks the connection by opening and closing the port, without printing. Unlike the text test, a
// failed open does not return early, so the close is tried as well and may show a second message.
void TfConfiguracoesLocais::TestarMP2500Status(int i)
{
    auto& fabrica = ServicosDispositivos().Bematech;
    std::unique_ptr<IBematech> b = fabrica ? fabrica() : nullptr;
    if (!b) return naoDisponivel(QStringLiteral("A comunicação com a impressora Bematech MP-2500"));
    int r = b->ConfiguraModeloImpressora(8);
    if (r != 1) {
        ShowMessage(QStringLiteral("Modelo Impressora - Erro de comunicação! Retorno=") + QString::number(r));
        return;
    }
    r = b->IniciaPorta(porta(i));
    if (r == 1) ShowMessage(QStringLiteral("Porta iniciada com sucesso ! Retorno=") + QString::number(r));
    else ShowMessage(QStringLiteral("Iniciar Porta - Erro de comunicação! Retorno=") + QString::number(r));
    r = b->FechaPorta();
    if (r != 1) ShowMessage(QStringLiteral("Fechar Porta - Erro de comunicação! Retorno=") + QString::number(r));
}

// Asks about the port selected on screen, so a port can be tried before it is saved.
void TfConfiguracoesLocais::TestarStatus(int i)
{
    const auto& status = ServicosDispositivos().StatusImpressora;
    if (!status) return naoDisponivel(QStringLiteral("A comunicação com a impressora"));
    ShowMessage(status(porta(i)) ? QStringLiteral("OK... Impressora Ligada.") : QStringLiteral("OK... Impressora Desligada ou não responde."));
}

// Needs both services, the status query and the line printing, and sends the text only after the
// printer has answered as on.
void TfConfiguracoesLocais::TestarTexto(int i)
{
    const auto& s = ServicosDispositivos();
    if (!s.StatusImpressora || !s.ImprimirLinha) return naoDisponivel(QStringLiteral("A comunicação com a impressora"));
    if (!s.StatusImpressora(porta(i))) return ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
    s.ImprimirLinha(porta(i), imp[i].edtTexto->text(), false);
}

// Same checks as TestarTexto(), but it hands over the path in the edit as typed; whether that file
// exists is not checked here.
void TfConfiguracoesLocais::TestarArquivo(int i)
{
    const auto& s = ServicosDispositivos();
    if (!s.StatusImpressora || !s.ImprimirArquivo) return naoDisponivel(QStringLiteral("A comunicação com a impressora"));
    if (!s.StatusImpressora(porta(i))) return ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
    s.ImprimirArquivo(porta(i), imp[i].edtArquivo->text(), false);
}

// Uses the same line printing service as TestarTexto(); only the text differs, taken from the
// authentication edit.
void TfConfiguracoesLocais::TestarAutenticacao(int i)
{
    const auto& s = ServicosDispositivos();
    if (!s.StatusImpressora || !s.ImprimirLinha) return naoDisponivel(QStringLiteral("A comunicação com a impressora"));
    if (!s.StatusImpressora(porta(i))) return ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
    s.ImprimirLinha(porta(i), imp[i].edtTextoAutenticacao->text(), false);
}

// Appends to the memo of the first test page; its textChanged link copies the text to the other
// page, so either one shows the result. A printer that does not answer adds no line.
void TfConfiguracoesLocais::TestarStatusMemo(int i)
{
    const auto& status = ServicosDispositivos().StatusImpressora;
    if (!status) return naoDisponivel(QStringLiteral("A comunicação com a impressora"));
    if (status(porta(i))) {
        imp[i].memoStatus->appendPlainText(QStringLiteral("OK... Impressora ligada."));
        ShowMessage(QStringLiteral("OK... Impressora Ligada."));
    }
}

// The tool is started only if its file is found; otherwise the click does nothing and shows no
// message.
void TfConfiguracoesLocais::ChamaSistemaDaruma()
{
    const QString f = ProgramFile(QStringLiteral("ToolDarumaNaoFiscal.exe"));
    if (QFile::exists(f)) StartProgram(f);
}

// Queries the SAT by one of two routes chosen by FORMA_EMITIR_NFE: the program's own processing
// window when it is not 0, the fiscal integrator when it is 0.
void TfConfiguracoesLocais::btnTestarSATClick()
{
    if (ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) != 0) {
        // The program's own fiscal route: the processing window asks the SAT.
        std::unique_ptr<QWidget> janela(FormFactory::Create(QStringLiteral("TfProgresso_NFe_NFCe"), this));
        // The factory can return null for this name, which ends in the same kind of warning as a
        // missing device.
        if (!janela) return naoDisponivel(QStringLiteral("A consulta ao S@T"));
        // The window is created by name and known here only as a QWidget, so the request travels
        // as dynamic properties. They must be set before it is shown.
        janela->setProperty("bSAT", true);
        janela->setProperty("NFe_Executar", 11);
        // The unique_ptr keeps ownership in this branch and deletes the dialog after the modal
        // call returns.
        if (auto* dlg = qobject_cast<QDialog*>(janela.get())) {
            Dialogs().ShowModal(dlg);
            return;
        }
        // A window that is not a dialog is shown inside one.
        QDialog moldura(this);
        moldura.setWindowTitle(janela->windowTitle());
        auto* lay = new QVBoxLayout(&moldura);
        lay->setContentsMargins(0, 0, 0, 0);
        // The frame becomes the owner here, so the release() below is required: moldura deletes
        // its children when it goes out of scope, and the unique_ptr would otherwise delete the
        // window a second time.
        janela->setParent(&moldura);
        // Qt::Widget makes it a plain child laid out inside the frame instead of a top-level
        // window of its own.
        janela->setWindowFlags(Qt::Widget);
        lay->addWidget(janela.release());
        Dialogs().ShowModal(&moldura);
        return;
    }
    std::unique_ptr<IIntegradorFiscal> c = NovoIntegradorFiscal();
    if (!c) return naoDisponivel(QStringLiteral("A consulta ao S@T pelo integrador fiscal"));
    // The key comes from the file, so one just typed must be saved before this test uses it.
    c->IdKeyEmpresa(ChaveIntegradorEmpresa());
    c->Contingencia(false);
    c->CacheFolder(ProgramFolder());
    c->DebugLog(true);
    c->Throwable(true);
    c->ResumoInterno(true);
    c->Start();
    // This key and the document settings are given after Start(), the earlier options before it;
    // the query comes last, once both groups are in place.
    c->SetIdKeySistema(ChaveIntegradorSistema());
    c->SetEnvironment(2, 1, 1, 1);
    c->SetTipoNota(true);
    c->SetNumeroCopias(1);
    c->ConsultarSAT();
}
