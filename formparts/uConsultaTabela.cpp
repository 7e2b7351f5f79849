/*
 * Drives a modal lookup in which the user picks a search field, types a text and chooses a row.
 * The field list given to the constructor fills the combo and is read by index afterwards, so
 * combo and list must keep the same order. A search turns field, query type and text into a bound
 * condition, hands it to the Pesquisa callback and then titles the grid again. Escolhe wraps the
 * whole dialog and copies the chosen row out before it closes the dataset.
 */
#include "formparts/uConsultaTabela.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/WaitWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

TfConsultaTabela::TfConsultaTabela(QWidget* parent, const QString& nome, const QString& caption, TClientDataSet* ds,
                                   std::vector<TCampoPesquisa> campos, int campoInicial, const QStringList& colunasGrid)
    : TfFormBaseConsulta(parent), campos_(std::move(campos)), colunasGrid_(colunasGrid)
{
    setObjectName(nome);
    setWindowTitle(caption);
    resize(900, 480);
    for (const TCampoPesquisa& c : campos_) cbxCampos->addItem(c.caption);
    cbxCampos->setCurrentIndex(campoInicial);
    cboxTipoConsulta->setCurrentIndex(tcContenha);
    // activated fires on the user's choice and not on setCurrentIndex, so the first field starts
    // with tcContenha even when it is a code field, and its limit on the search box comes from the
    // direct call below.
    connect(cbxCampos, &QComboBox::activated, this, [this] { cbxCamposChange(); });
    SetDsPrinc(ds);
    // Titles sit on the field objects, so they are worked out again when the dataset's structure
    // changes.
    if (ds) connect(ds, &TClientDataSet::structureChanged, this, [this] { MostraColunas(); limitaPesquisa(); });
    MostraColunas();
    limitaPesquisa();
}

void TfConsultaTabela::limitaPesquisa()
{
    const int i = cbxCampos->currentIndex();
    if (i >= 0 && i < int(campos_.size())) LimitaPesquisa(campos_[size_t(i)].coluna, campos_[size_t(i)].numerico);
}

namespace {

// Titles for the columns the lookups list that no search field names.
const std::pair<const char*, const char*> kTitulosComuns[] = {
    {"ID", "Código"},          {"NOME", "Nome"},
    {"CIDADE", "Municipio"},   {"FONE1", "Telefone"},
    {"FONE2", "Telefone 2"},   {"CELULAR1", "Celular"},
    {"CELULAR2", "Celular 2"}, {"NOMEFANTASIA", "Nome Fantasia"},
    {"RAZAOSOCIAL", "Razão Social"}, {"RAZAO", "Razão Social"},
    {"ENDERECO", "Endereço"},  {"ENDERECONUM", "Número"},
    {"BAIRRO", "Bairro"},      {"EMAIL1", "e-mail"},
    {"DESCRICAO", "Descrição"}};

}  // namespace

void TfConsultaTabela::MostraColunas()
{
    // A column without a caption of its own is titled in words: by the search field that
    // reads it ("V.NOME" titles NOME), else by the usual title of that column.
    if (TClientDataSet* ds = dsPrinc(); ds && ds->FieldCount() > 0)
        for (const QString& coluna : colunasGrid_) {
            TField* f = ds->FindField(coluna);
            // A label that differs from the field name counts as a caption already given, so
            // titles set here on an earlier pass are kept.
            if (!f || f->DisplayLabel() != f->FieldName()) continue;
            QString titulo;
            // The first match wins: with V.NOME listed before M.NOME, the column NOME takes the
            // caption of V.NOME.
            for (const TCampoPesquisa& c : campos_)
                if (c.coluna.section(QLatin1Char('.'), -1).compare(coluna, Qt::CaseInsensitive) == 0) {
                    titulo = c.caption;
                    break;
                }
            for (const auto& [campo, comum] : kTitulosComuns)
                if (titulo.isEmpty() && coluna.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) titulo = QString::fromUtf8(comum);
            if (!titulo.isEmpty()) f->SetDisplayLabel(titulo);
        }
    MostraSomenteColunas(Grid, colunasGrid_);
    Grid->resizeColumnsToContents();
}

void TfConsultaTabela::cbxCamposChange()
{
    const int i = cbxCampos->currentIndex();
    if (i < 0 || i >= int(campos_.size())) return;
    cboxTipoConsulta->setCurrentIndex(campos_[size_t(i)].codigo ? tcIgual : tcContenha);
    limitaPesquisa();
}

void TfConsultaTabela::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    const int i = cbxCampos->currentIndex();
    if (i < 0 || i >= int(campos_.size()) || !Pesquisa) return;
    const TCampoPesquisa& campo = campos_[size_t(i)];
    // A field with tipoFixo of 0 or more ignores the combo; -1 takes the type chosen there.
    const int tipo = campo.tipoFixo >= 0 ? campo.tipoFixo : cboxTipoConsulta->currentIndex();
    const SqlFragment condicao = CondicaoPesquisa(campo.coluna, tipo, edtPesquisa->text(), campo.numerico);
    bool achou = false;
    {
        // The progress-window program runs while searching and is ended whatever happens.
        struct Espera {
            // The destructor runs when the block ends, also by an exception from Pesquisa, so the
            // wait is over before the message below is shown.
            bool on;
            ~Espera()
            {
                if (on && FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
            }
        } espera{PausaEsperaMs > 0};
        if (espera.on) {
            if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
            EsperarProcessando(PausaEsperaMs);
        }
        HourglassCursor cursor;
        achou = Pesquisa(condicao, campo.coluna);
    }
    MostraColunas();
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

std::optional<QVariantMap> TfConsultaTabela::Escolhe(const QStringList& campos)
{
    // Cleared on each call, or a confirmation from an earlier showing would count for this one.
    Confirmou = false;
    Dialogs().ShowModal(this);
    TClientDataSet* ds = dsPrinc();
    std::optional<QVariantMap> escolha;
    if (Confirmou) {
        if (ds && ds->Active() && !ds->IsEmpty()) {
            QVariantMap linha;
            // A requested name the dataset lacks is left out of the map, so callers can find fewer
            // keys than they asked for.
            for (const QString& c : campos)
                if (TField* f = ds->FindField(c)) linha.insert(c, f->Value());
            escolha = linha;
        } else {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    if (ds) ds->Close();
    return escolha;
}
