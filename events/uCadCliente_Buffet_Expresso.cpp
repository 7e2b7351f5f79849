/*
 * Builds a short client form over the shared client data set and fills the columns it does not
 * show with defaults. The constructor loads the lists and binds the editors, and FormShow then
 * writes the defaults when bInserir is set. The CPF is tested on leaving the field, on Enter and
 * again on saving: CpfAceito decides, and VerificarCPF adds the message and the search for the
 * same CPF. cpfRecusado_ carries the last refused text from VerificarCPF to the save, which brings
 * the editors' text into the record before the base form stores it.
 */
#include "events/uCadCliente_Buffet_Expresso.h"

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace ucadclientebuffetexpresso {

// Compared exactly with the editor's text, so the blanks must keep the CPF layout of three, three,
// three and two positions. This value and the next one both count as "no CPF given".
const QString kMascaraVaziaExp = QStringLiteral("   .   .   -  ");
const QString kCpfPadraoExp = QStringLiteral("000.000.000-00");

// Closing and opening makes the set read its rows again. A null set is skipped.
void reabreExp(TClientDataSet* ds)
{
    if (!ds) return;
    ds->Close();
    ds->Open();
}

// textEdited fires for the user's typing and not for setText, so the correction does not trigger
// itself. setText moves the cursor to the end, hence the saved position: without it, a capital
// typed in the middle of an address would throw the cursor to the end.
void minusculasExp(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString low = t.toLower();
        if (low == t) return;
        const int pos = edit->cursorPosition();
        edit->setText(low);
        edit->setCursorPosition(pos);
    });
}

}  // namespace ucadclientebuffetexpresso

using namespace ucadclientebuffetexpresso;


TfCadCliente_Buffet_Expresso::TfCadCliente_Buffet_Expresso(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadCliente_Buffet_Expresso"));
    setWindowTitle(QStringLiteral("Cadastro Expresso"));
    // Tested before anything else because the rest of the constructor and FormShow use DMClient
    // without asking again.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    // FormCreate: the lists the dialog shows are read afresh.
    DMClient->garanteMunicipioTransportadora();
    // This set is looked up by name and may be absent, in which case its refresh is skipped.
    if (TClientDataSet* tipos = DMClient->DataSet(QStringLiteral("cdsClienteTipo"))) reabreExp(tipos);
    reabreExp(DMClient->cdsMunicipio);
    DMClient->LocalizaVendedor(SqlFragment(QStringLiteral(" and V.ID_EMPRESA = ? Order By V.Nome "), {DMClient->idEmpresa_DM}));
    // The settings are loaded here because FormShow reads the default client type and the default
    // city from them.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);

    TClientDataSet* ds = DMClient->cdsCliente;
    SetDsPrinc(ds);
    auto* lay = new QFormLayout(PainelCampos);
    auto edit = [&](const char* nome, const QString& campo, const QString& rotulo) {
        auto* e = new TDBEdit(ds, campo, PainelCampos);
        e->setObjectName(QString::fromLatin1(nome));
        lay->addRow(rotulo, e);
        return e;
    };
    DBEditNome = edit("DBEditNome", QStringLiteral("NOME"), QStringLiteral("Nome "));
    Maiusculas(DBEditNome);
    DBEditFone1 = edit("DBEditFone1", QStringLiteral("FONE1"), QStringLiteral("Telefone "));
    // Fourteen characters hold a mobile number written as (00)00000-0000.
    DBEditFone1->setMaxLength(14);
    DBEditCelular1 = edit("DBEditCelular1", QStringLiteral("CELULAR1"), QStringLiteral("Celular "));
    DBEditCelular1->setMaxLength(14);
    DBEditemail1 = edit("DBEditemail1", QStringLiteral("EMAIL1"), QStringLiteral("e-mail "));
    minusculasExp(DBEditemail1);
    dblIDMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                        QStringLiteral("NOMEACENTUADO"), PainelCampos);
    dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    lay->addRow(QStringLiteral("Cidade"), dblIDMunicipio);
    DBEditUF = edit("DBEditUF", QStringLiteral("UF"), QStringLiteral("UF"));
    // The state follows from the city: ufDoMunicipio writes it, so the field takes neither typing
    // nor focus.
    DBEditUF->setReadOnly(true);
    DBEditUF->setFocusPolicy(Qt::NoFocus);
    DBEditCPF = edit("DBEditCPF", QStringLiteral("CPF"), QStringLiteral("CPF"));
    Maiusculas(DBEditCPF);
    DBEditCPF->setToolTip(QStringLiteral("Com o CPF digitado e teclado \"ENTER você não duplica o Cliente\" - ( Não é Obrigatório )"));
    // Sends the field's events through eventFilter, where leaving it and pressing Enter start the
    // CPF test.
    DBEditCPF->installEventFilter(this);
    DBcBoxSexo = new TDBComboValores(ds, QStringLiteral("SEXO"),
                                     {{QStringLiteral("Masculino"), QStringLiteral("Masculino")},
                                      {QStringLiteral("Feminino"), QStringLiteral("Feminino")}},
                                     PainelCampos);
    DBcBoxSexo->setObjectName(QStringLiteral("DBcBoxSexo"));
    lay->addRow(QStringLiteral("Sexo"), DBcBoxSexo);
    connect(dblIDMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { ufDoMunicipio(); }); });
    resize(520, 320);
}

// Watches only the CPF field. Apart from an Enter on a refused CPF, which is swallowed, the events
// go on to the base class.
bool TfCadCliente_Buffet_Expresso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBEditCPF) {
        if (event->type() == QEvent::FocusOut) {
            // The result is not needed here: the focus is already leaving, and VerificarCPF itself
            // calls it back after a refusal.
            RunHandler([this] { VerificarCPF(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // ok changes only when VerificarCPF returns, so a test that ends in an exception
                // does not count as a refusal.
                bool ok = true;
                RunHandler([this, &ok] { ok = VerificarCPF(); });
                if (!ok) return true;  // the focus stays in the field
            }
        }
    }
    return TfFormBaseLancamentos::eventFilter(watched, event);
}

void TfCadCliente_Buffet_Expresso::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // An existing client being edited keeps its values: the defaults and the reading of iID apply
    // to a new record only.
    if (!ds || !bInserir) return;
    // Columns the set does not have are skipped without an error.
    auto poe = [ds](const char* campo, const QVariant& v) {
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetValue(v);
    };
    const QDateTime agora = Clock::Now();
    poe("ID_EMPRESA", DMClient->idEmpresa_DM);
    // This text is one CpfAceito lets through, so a client can be saved with the CPF left as it
    // is. Changing one without the other would block such a save.
    poe("CPF", kCpfPadraoExp);
    poe("ATIVO", QStringLiteral("S"));
    poe("PF_PJ", QStringLiteral("F"));
    poe("DATA_ALT", agora);
    poe("DTCADASTRO", agora);
    poe("DTNASCIMENTO", QDate(1500, 1, 1));
    poe("RENDA_FATURAMENTO", 0);
    poe("LIMITE_CREDITO", 0);
    poe("ID_CLIENTETIPO", ConfigGerais::Inteiro(QStringLiteral("CLIENTE_TIPO_PADRAO")));
    poe("ID_VENDEDOR", 0);
    poe("ESTCIVIL", QStringLiteral("Outros"));
    poe("SEXO", QStringLiteral("Masculino"));
    poe("VIP", QStringLiteral("N"));
    poe("ID_PAIS", 1);
    poe("ID_GRAU_ESCOLAR", 0);
    poe("ID_FORMACAO", 0);
    poe("ID_OCUPACAO", 0);
    // Required by the table: no VIP discount.
    poe("ID_DESCONTO_VIP", 0);
    poe("NAO_ENVIA_EMAIL", QStringLiteral("N"));
    poe("NAO_ENVIA_SMS", QStringLiteral("N"));
    // Only when the setting is on: the same default city goes to the main, billing and business
    // addresses, and the state is looked up from it. With the city set closed the three states
    // become empty.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_MUNICIPIO_PADRAO"))) {
        const int municipio = ConfigGerais::Inteiro(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO"));
        poe("ID_MUNICIPIO", municipio);
        poe("ID_MUNICIPIO_COBR", municipio);
        poe("ID_MUNICIPIO_COMERC", municipio);
        TClientDataSet* m = DMClient->cdsMunicipio;
        const QString uf = m && m->Active() ? m->Lookup(QStringLiteral("ID"), {municipio}, QStringLiteral("UF")).toString().trimmed()
                                            : QString();
        poe("UF", uf);
        poe("UF_COBR", uf);
        poe("UF_COMERC", uf);
    }
    TField* id = ds->FindField(QStringLiteral("ID"));
    iID = id ? id->AsInteger() : 0;
    DBEditNome->setFocus();
}

// Does nothing outside insert or edit. An empty choice clears the state.
void TfCadCliente_Buffet_Expresso::ufDoMunicipio()
{
    TClientDataSet* ds = dsPrinc();
    if (!EmEdicaoDataSet(ds)) return;
    const QVariant municipio = dblIDMunicipio->Chave();
    const QString uf = municipio.isNull() ? QString()
                                          : DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {municipio}, QStringLiteral("UF")).toString().trimmed();
    ds->FieldByName(QStringLiteral("UF")).SetAsString(uf);
    // The billing and business addresses are required: empty ones take the same city.
    for (const char* sufixo : {"_COBR", "_COMERC"}) {
        TField& m = ds->FieldByName(QStringLiteral("ID_MUNICIPIO") + QString::fromLatin1(sufixo));
        // An address that already has a city is left alone. With billing at 0 and business at 12,
        // only billing takes the new city; once both are filled, a later choice changes just the
        // main address.
        if (!m.IsNull() && m.AsInteger() != 0) continue;
        m.SetValue(municipio);
        ds->FieldByName(QStringLiteral("UF") + QString::fromLatin1(sufixo)).SetAsString(uf);
    }
}

bool TfCadCliente_Buffet_Expresso::VerificarCPF()
{
    // The message box and setFocus below can make the field lose focus and start this test again
    // from eventFilter. The inner call returns true at once, so the message does not appear twice.
    if (verificando_) return true;
    struct Guarda {
        bool& b;
        explicit Guarda(bool& x) : b(x) { b = true; }
        // Clears the flag on every way out, exceptions included; a flag left set would switch the
        // test off for good.
        ~Guarda() { b = false; }
    } guarda(verificando_);
    const QString cpf = DBEditCPF->text();
    if (!CpfAceito()) {
        // Remembered so that bbGravarClick can tell whether this very text has already been
        // refused with a message.
        cpfRecusado_ = cpf;
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO CPF digitado é inválido."));
        DBEditCPF->setFocus();
        return false;
    }
    // Here the exemption keeps the default CPF, which many clients may share, out of the search
    // for the same number.
    if (cpf == kMascaraVaziaExp || cpf == kCpfPadraoExp || cpf.trimmed().isEmpty()) return true;
    // Among all clients: the table and its columns are fixed here, the CPF is a bound value.
    if (DMClient->LocalizaDocPessoaDinamico(QStringLiteral("CLIENTE"), QStringLiteral("ID, NOME"), QStringLiteral("CPF"), cpf, 0))
        DBEditCPF->setFocus();
    // Finding the CPF in the table moves the focus back but still returns true, so neither Enter
    // nor the save is blocked by it.
    return true;
}

// Decides without a message or a change of focus, so the save can ask first and choose how to
// react. An exception from ValidarCPF counts as a refusal.
bool TfCadCliente_Buffet_Expresso::CpfAceito() const
{
    const QString cpf = DBEditCPF->text();
    if (cpf == kMascaraVaziaExp || cpf == kCpfPadraoExp || cpf.trimmed().isEmpty()) return true;
    try {
        return ValidarCPF(cpf);
    } catch (const std::exception&) {
        return false;
    }
}

void TfCadCliente_Buffet_Expresso::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    if (!ds) return;
    // A CPF with a wrong check digit is not stored, also when "Gravar" is clicked straight from
    // the field (its test, on leaving it, has just said so: it is not said twice).
    if (!CpfAceito()) {
        if (cpfRecusado_ != DBEditCPF->text()) {
            VerificarCPF();
        } else {
            DBEditCPF->setFocus();
        }
        return;
    }
    // The text still in the editors must reach the record first; otherwise RAZAO would be copied
    // from the name as it was before the last typing.
    UpdateRecordOf(this, ds);
    if (EmEdicaoDataSet(ds)) ds->FieldByName(QStringLiteral("RAZAO")).SetAsString(ds->FieldByName(QStringLiteral("NOME")).AsString());
    TfFormBaseLancamentos::bbGravarClick();
}
