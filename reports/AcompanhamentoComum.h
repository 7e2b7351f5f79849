// What the two follow-up report forms share: the contact filters (channel, motive, motive
// type) with the layout choice, their conditions over the contacts' table, and the listing
// layout of the contacts grouped by client or supplier.
#pragma once

#include <QString>
#include <vector>

#include "data/SqlFragment.h"

class QComboBox;
class QGridLayout;
class QWidget;
class ReportBand;
class TRadioGroup;
class TfFormBaseRelatorio;

namespace rel_acompanhamento {

struct TFiltrosContato {
    QComboBox* cboxCanalContato = nullptr;
    QComboBox* cboxMotivoContato = nullptr;
    QComboBox* cboxMotivoTipo = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
};

// The three combos from `linha` of `grade` (captions above them) and the layout choice below.
TFiltrosContato AdicionaFiltrosContato(QWidget* pai, QGridLayout* grade, int linha);

// The channel combo: "Nenhum" and one item per contact channel, with its id in `lista`.
void PreencheCanais(QComboBox* canal, std::vector<int>& lista);

// The contact conditions over the contacts' table `alias` (CA, FA): motive and motive type by
// the chosen text, the channel by its id; each value bound.
void AplicaFiltrosContato(SqlFragment& w, const QString& alias, const TFiltrosContato& f, const std::vector<int>& canais);

// "Período de : 01/03/2026 à 31/03/2026"
QString TextoPeriodo(const QDate& inicio, const QDate& fim);

// One caption and field of the group header, on its line and at its x.
struct TCampoGrupo {
    QString caption, field;
    int linha;
    qreal x, largura;
};
// The header lines of a client group and of a supplier group.
std::vector<TCampoGrupo> CabecalhoCliente();
std::vector<TCampoGrupo> CabecalhoFornecedor();

// The contact columns (captions in `cab` at `y`, values "RLDBContato" + field in `det`) with the
// channel's name from `campoCanal`, and the conversation on a second line of `det`.
void Contatos(ReportBand& cab, qreal y, ReportBand& det, const QString& campoCanal);

// The listing on the form's RLReport (over dsRel): `titulo`, RLPeriodo and rlTextoSimples, a
// group per ID with `cabecalho` and the contact columns, the contact and its conversation,
// the group's count and the total.
void MontaListagem(TfFormBaseRelatorio& f, const QString& titulo, const std::vector<TCampoGrupo>& cabecalho);

}  // namespace rel_acompanhamento
