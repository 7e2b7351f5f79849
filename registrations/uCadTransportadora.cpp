/*
 * Builds the carrier form on TfCadTabela and guards the quality of its CPF, CNPJ and CEP. Edits
 * write to the carrier dataset through the data-bound controls; leaving the municipality or a
 * document field runs a check at once, and saving checks the numbers again because a field may
 * never have been left. Both paths share the digit helpers, which decide whether a number was
 * given and bring it to its punctuated form. Deletion passes through a search for documents that
 * name the carrier and then an optional master password before the base deletes.
 */
#include "registrations/uCadTransportadora.h"
#include "registrations/ClienteComum.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/DBControls.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// Called in the constructor's initialiser list, so it runs before any control exists. The
// municipality support is prepared before the dataset is handed to the base; without the data
// module the result is null.
TClientDataSet* cdsTransportadoraCadastro()
{
    if (!DMClient) return nullptr;
    DMClient->garanteMunicipioTransportadora();
    return DMClient->cdsTransportadora;
}

// Keeps the digits in their order and drops the rest, so "12.345-678" gives "12345678" and a mask
// with nothing typed gives empty text.
QString digitosDe(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// A document typed without its punctuation is kept in the stored form, so that the
// duplicate check compares like with like.
void normalizaDocumento(TField& f, int digitos, const QString& mascara)
{
    // Only a text with exactly the expected count of digits is rewritten: "12345678901" with 11
    // becomes "123.456.789-01". A shorter or longer number is left as typed, so a wrong entry is
    // not disguised by punctuation.
    const QString d = digitosDe(f.AsString());
    if (d.size() == digitos) f.SetAsString(cadastros_comum::AplicaMascara(d, mascara));
}

}  // namespace

bool TfCadTransportadora::SemDigitos(const QString& texto)
{
    // Judging by digits rather than by emptiness matters because a masked edit can leave dots and
    // dashes in the field with nothing typed.
    return digitosDe(texto).isEmpty();
}

TfCadTransportadora::TfCadTransportadora(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadTransportadora"), QStringLiteral("Transportadora"), cdsTransportadoraCadastro(),
                  {QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("CNPJ"), QStringLiteral("FONE1"),
                   QStringLiteral("CELULAR1")},
                  {{QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia")}, {QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social")},
                   {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")}, {QStringLiteral("ENDERECONUM"), QStringLiteral("Número")},
                   {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento")}, {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
                   {QStringLiteral("FONE1"), QStringLiteral("Telefone")}, {QStringLiteral("CELULAR1"), QStringLiteral("Celular")},
                   {QStringLiteral("EMAIL1"), QStringLiteral("E-mail")}, {QStringLiteral("CONTATO1"), QStringLiteral("Contato")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados da Transportadora : "));
    auto* pagina = new QWidget(GroupBox1);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    // Grid columns go in pairs, label then edit; only the edit columns 1 and 3 take up spare
    // width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    edtID = campo(g, 0, 0, QStringLiteral("ID"), QStringLiteral("Código ID :"), 0);
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDtCadastro = campo(g, 0, 1, QStringLiteral("DTCADASTRO"), QStringLiteral("Dt. Cadastro :"), 0);
    edtDtCadastro->setReadOnly(true);
    edtDtCadastro->setFocusPolicy(Qt::NoFocus);
    edtNomeFantasia = campo(g, 1, 0, QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia :"), 50);
    edtRazaoSocial = campo(g, 1, 1, QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social :"), 80);
    Maiusculas(edtNomeFantasia);
    Maiusculas(edtRazaoSocial);
    campo(g, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço :"), 50);
    campo(g, 2, 1, QStringLiteral("ENDERECONUM"), QStringLiteral("Número :"), 10);
    campo(g, 3, 0, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento :"), 30);
    campo(g, 3, 1, QStringLiteral("BAIRRO"), QStringLiteral("Bairro :"), 30);
    // Opening this list is left to FormShow, which also reloads the picker.
    cbxMunicipio = new TDBComboLookup(DsPrinc(), QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), pagina);
    cbxMunicipio->setEditable(false);
    g->addWidget(new QLabel(QStringLiteral("Municipio :"), pagina), 4, 0);
    g->addWidget(cbxMunicipio, 4, 1);
    edtUF = campo(g, 4, 1, QStringLiteral("UF"), QStringLiteral("UF :"), 2);
    // The state is never typed: cbxMunicipioExit copies it from the chosen municipality, so the
    // two cannot be entered in disagreement.
    edtUF->setReadOnly(true);
    edtUF->setFocusPolicy(Qt::NoFocus);
    edtCEP = campo(g, 5, 0, QStringLiteral("CEP"), QStringLiteral("CEP :"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    edtCPF = campo(g, 6, 0, QStringLiteral("CPF"), QStringLiteral("CPF :"), 14);
    edtCPF->SetMascara(QStringLiteral("999.999.999-99"));
    edtCNPJ = campo(g, 6, 1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ :"), 18);
    edtCNPJ->SetMascara(QStringLiteral("99.999.999/9999-99"));
    campo(g, 7, 0, QStringLiteral("INSESTADUAL"), QStringLiteral("Inscrição Estadual :"), 20);
    campo(g, 7, 1, QStringLiteral("INSMUNICIPAL"), QStringLiteral("Inscrição Municipal :"), 20);
    const char* fones[][2] = {{"FONE1", "Telefone 1 :"}, {"FONE2", "Telefone 2 :"}, {"FAX1", "Fax 1 :"},
                              {"FAX2", "Fax 2 :"},       {"CELULAR1", "Celular 1 :"}, {"CELULAR2", "Celular 2 :"}};
    // Two phones per row starting at row 8: index 0 goes to row 8 on the left and index 5 to row
    // 10 on the right. The e-mails therefore start at row 11, and a seventh phone would collide
    // with them.
    for (int i = 0; i < 6; ++i)
        campo(g, 8 + i / 2, i % 2, QString::fromLatin1(fones[i][0]), QString::fromUtf8(fones[i][1]), 18)
            ->SetMascara(QStringLiteral("(999)9999-9999"));
    campo(g, 11, 0, QStringLiteral("EMAIL1"), QStringLiteral("E-mail 1 :"), 100);
    campo(g, 11, 1, QStringLiteral("EMAIL2"), QStringLiteral("E-mail 2 :"), 100);
    campo(g, 12, 0, QStringLiteral("CONTATO1"), QStringLiteral("Contato 1 :"), 34);
    campo(g, 12, 1, QStringLiteral("CONTATO2"), QStringLiteral("Contato 2 :"), 34);
    campo(g, 13, 0, QStringLiteral("CONTATO3"), QStringLiteral("Contato 3 :"), 34);
    for (const char* f : {"EMAIL1", "EMAIL2"}) {
        // The edits returned by campo() were not kept, so they are found by name. campo() sets no
        // object name in this class, so this counts on TDBEdit naming itself "edt" plus the field.
        auto* e = findChild<TDBEdit*>(QStringLiteral("edt") + QString::fromLatin1(f));
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText does not emit textEdited, so the handler does not call itself again.
            if (t != t.toLower()) e->setText(t.toLower());
        });
    }
    auto* ativo = new TDBCheckBoxSN(DsPrinc(), QStringLiteral("ATIVO"), QStringLiteral("Transportadora Ativa"), pagina);
    auto* danfe = new TDBCheckBoxSN(DsPrinc(), QStringLiteral("MOSTRAR_DANFE"), QStringLiteral("Mostrar dados no DANFE"), pagina);
    // The check boxes use the right-hand pair of row 13, which the third contact leaves free.
    g->addWidget(ativo, 13, 2);
    g->addWidget(danfe, 13, 3);
    GroupBox1Layout->addRow(pagina);
    mmoObs = AddMemo(QStringLiteral("OBS1"), QStringLiteral("Observações :"));

    connect(cbxMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { cbxMunicipioExit(); }); });
    // Checked when the operator leaves a number he typed.
    connect(edtCNPJ, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can also come without any change to the text. isModified lets only typed
        // changes through, and confereDocumento clears it, so the same number is not checked again
        // on the next exit.
        if (EmEdicaoDataSet(DsPrinc()) && edtCNPJ->isModified()) RunHandler([this] { edtCNPJExit(); });
    });
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCPF->isModified()) RunHandler([this] { edtCPFExit(); });
    });
}

// Places one label and edit in the grid and returns the edit. Logical column 1 becomes grid column
// 2 for the label and 3 for the edit. A size of 0 sets no length limit. The grid must already be
// installed on a widget, since that widget becomes the parent.
TDBEdit* TfCadTransportadora::campo(QGridLayout* grade, int linha, int coluna, const QString& field, const QString& label,
                                    int tamanho)
{
    QWidget* pai = grade->parentWidget();
    auto* e = new TDBEdit(DsPrinc(), field, pai);
    if (tamanho > 0) e->setMaxLength(tamanho);
    const int c = coluna * 2;
    grade->addWidget(new QLabel(label, pai), linha, c);
    grade->addWidget(e, linha, c + 1);
    return e;
}

void TfCadTransportadora::FormShow()
{
    // The list has to be open before the picker is reloaded from it, and both come before the base
    // shows the form.
    if (!DMClient->cdsMunicipio->Active()) DMClient->cdsMunicipio->Open();
    cbxMunicipio->ReloadList();
    TfCadTabela::FormShow();
}

void TfCadTransportadora::ac_incluirExecute()
{
    // The base starts the new row first; the two S defaults are then written into it.
    TfCadTabela::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    ds.FieldByName(QStringLiteral("MOSTRAR_DANFE")).SetAsString(QStringLiteral("S"));
    edtNomeFantasia->setFocus();
}

void TfCadTransportadora::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    edtNomeFantasia->setFocus();
}

bool TfCadTransportadora::cbxMunicipioExit()
{
    TClientDataSet& ds = *DsPrinc();
    const QVariant id = cbxMunicipio->Chave();
    // Outside insert or edit the record must not be written, and without a chosen municipality
    // there is nothing to copy; neither counts as a refusal.
    if (!EmEdicaoDataSet(&ds) || !id.isValid()) return true;
    const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {id}, QStringLiteral("UF")).toString().trimmed();
    ds.FieldByName(QStringLiteral("UF")).SetAsString(uf);
    if (!ValidarUF(uf)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção.. o UF digitado é inválido."));
        cbxMunicipio->setFocus();
        return false;
    }
    return true;
}

// Shared check of both document fields: bring the typed text into the record, accept an empty one,
// validate, punctuate, then search for another carrier with it. False means that the focus was
// sent back to the edit. The coluna argument also decides the mask.
bool TfCadTransportadora::confereDocumento(TDBEdit* edit, const QString& coluna, bool (*valida)(const QString&),
                                           const QString& invalido)
{
    if (conferindo_) return true;
    conferindo_ = true;
    // Its destructor lowers the flag on every way out, early returns and exceptions included.
    // Without it one failed check would leave both fields unchecked from then on.
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{conferindo_};
    // The text goes into the field first, since everything below reads the field.
    edit->UpdateRecord();
    edit->setModified(false);
    TClientDataSet& ds = *DsPrinc();
    TField& f = ds.FieldByName(coluna);
    // An empty document is accepted here because the other one may be given; the save demands at
    // least one of the two.
    if (SemDigitos(f.AsString())) return true;
    bool ok = false;
    try {
        ok = valida(f.AsString());
    } catch (const EKorva&) {
        ok = false;  // letters among the digits
    }
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(invalido);
        edit->setFocus();
        return false;
    }
    // Punctuated before the search, because the search compares the field's text with the stored
    // ones.
    if (coluna == QLatin1String("CPF")) normalizaDocumento(f, 11, QStringLiteral("999.999.999-99"));
    else normalizaDocumento(f, 14, QStringLiteral("99.999.999/9999-99"));
    // Carriers carry no company: a document of any other carrier is told.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // The ID condition keeps the carrier from being found as its own duplicate. A hit counts as a
    // refusal here, unlike the salesperson form, where it only warns.
    if (DMClient->LocalizaDocPessoaDinamico(QStringLiteral("TRANSPORTADORA"), QStringLiteral("ID,NOMEFANTASIA"), coluna, f.AsString(),
                                            id, SqlFragment(QStringLiteral(" and ID <> ?"), {id}))) {
        edit->setFocus();
        return false;
    }
    return true;
}

bool TfCadTransportadora::edtCNPJExit()
{
    return confereDocumento(edtCNPJ, QStringLiteral("CNPJ"), &ValidarCNPJ, QStringLiteral("Atenção.. o CNPJ digitado é inválido."));
}

bool TfCadTransportadora::edtCPFExit()
{
    return confereDocumento(edtCPF, QStringLiteral("CPF"), &ValidarCPF, QStringLiteral("Atenção.. o CPF digitado é inválido."));
}

void TfCadTransportadora::ac_salvarExecute()
{
    // Runs before the checks, which read the fields and not the edits.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    auto texto = [&ds](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
    // One of the two is enough; only when both lack digits is the save refused. The checks rely on
    // Recusa leaving the method, as no return follows any of them.
    if (SemDigitos(texto("CPF")) && SemDigitos(texto("CNPJ")))
        Recusa(QStringLiteral("Atenção... é necessário informar o CPF ou CNPJ."), edtCPF);
    if (SemDigitos(texto("CEP"))) Recusa(QStringLiteral("Atenção... é necessário informar o CEP."), edtCEP);
    if (texto("NOMEFANTASIA").trimmed().isEmpty())
        Recusa(QStringLiteral("Atenção... é necessário informar o Nome Fantasia."), edtNomeFantasia);
    if (texto("RAZAOSOCIAL").trimmed().isEmpty()) Recusa(QStringLiteral("Atenção... é necessário informar o Razão Social."), edtRazaoSocial);
    if (ds.FieldByName(QStringLiteral("ID_MUNICIPIO")).IsNull())
        Recusa(QStringLiteral("Atenção... é necessário informar o Municipio."), cbxMunicipio);
    // A number that does not check is not saved (the field may never have been left).
    auto valido = [](bool (*valida)(const QString&), const QString& v) {
        try {
            // An absent number passes without calling the validator, so a carrier with only a CNPJ
            // is not stopped for its CPF. The validator may throw on odd characters, which counts
            // as not valid.
            return SemDigitos(v) || valida(v);
        } catch (const EKorva&) {
            return false;
        }
    };
    if (!valido(&ValidarCNPJ, texto("CNPJ"))) Recusa(QStringLiteral("Atenção.. o CNPJ digitado é inválido."), edtCNPJ);
    if (!valido(&ValidarCPF, texto("CPF"))) Recusa(QStringLiteral("Atenção.. o CPF digitado é inválido."), edtCPF);
    // Fields can be written only while the row is being inserted or edited.
    if (EmEdicaoDataSet(&ds)) {
        normalizaDocumento(ds.FieldByName(QStringLiteral("CPF")), 11, QStringLiteral("999.999.999-99"));
        normalizaDocumento(ds.FieldByName(QStringLiteral("CNPJ")), 14, QStringLiteral("99.999.999/9999-99"));
        // The CEP has no check digits to verify; eight digits such as "12345678" are just stored
        // as "12.345-678".
        normalizaDocumento(ds.FieldByName(QStringLiteral("CEP")), 8, QStringLiteral("99.999-999"));
        // The registration date is the day the carrier was registered; DATA_ALT the last change.
        TField& cadastro = ds.FieldByName(QStringLiteral("DTCADASTRO"));
        // A new row gets today even if a date is already there. An existing row gets it only when
        // the date is null, so altering a carrier keeps its first registration day.
        if (ds.State() == TDataSetState::dsInsert || cadastro.IsNull()) cadastro.SetAsDate(Clock::Today());
        ds.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
    }
    TfCadTabela::ac_salvarExecute();
}

void TfCadTransportadora::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    // The notes, receipts and quotes that name it would lose their carrier (the NF-e's transport).
    if (ds && ds->Active() && !ds->IsEmpty()) {
        static const std::vector<std::pair<const char*, const char*>> documentos = {
            {"NOTAFISCAL", "Notas Fiscais"}, {"CUPOMFISCAL", "Cupons de Venda"}, {"ORCAMENTO", "Orçamentos"},
            {"PEDIDO_COMPRA", "Pedidos de Compra"}};
        // Returns the captions of the tables that name this carrier; an empty list lets the
        // deletion go on.
        const QStringList tem =
            cliente_comum::EmUso(QStringLiteral("ID_TRANSPORTADORA"), ds->FieldByName(QStringLiteral("ID")).AsInteger(), false, documentos);
        if (!tem.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nEsta Transportadora não pode ser excluída, está em uso em : ")
                        + tem.join(QStringLiteral(", ")) + QLatin1Char('.'));
            return;
        }
    }
    // Asked only after the search for use, so nobody types a password for a deletion that would be
    // refused anyway. Whether it is asked at all depends on the setting.
    if (ds && ds->Active() && !ds->IsEmpty() && ConfigGerais::Flag(QStringLiteral("TRANSPORTADORA_EXCLUIR_SENHA"))
        && !SenhaMasterConfirmada(this))
        return;
    TfCadTabela::ac_excluirExecute();
}

void TfCadTransportadora::ac_imprimirExecute()
{
    ImprimeRelLayouts(QStringLiteral("TfRelTransportadora"), QStringLiteral("RLReport"), QStringLiteral("RLReportLista"), QStringLiteral("dsRelLista"),
                                           [](int id) { return RelClient().SelecionaTransportadoraID(id); });
}
