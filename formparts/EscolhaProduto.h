// The product lookup shown modally, as the stock forms and the report filters use it, and the
// message it gives; the routines live with the lookup (uConsultaProduto.cpp).
#pragma once

class QString;
class QWidget;

// A message of the stock forms, with the program brought to the front.
void AvisoEstoque(const QString& texto);

namespace controles_estoque {

// The product lookup shown modally: Produto when confirmed on a product (the product query
// dataset holds it), Nenhum when confirmed without one ("Nenhum registro encontrado." shown),
// Cancelada otherwise.
enum class TEscolhaProduto { Cancelada, Produto, Nenhum };
TEscolhaProduto EscolheProduto(QWidget* dono);

}  // namespace controles_estoque
