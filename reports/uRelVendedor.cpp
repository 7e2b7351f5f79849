/*
 * Describes the salesperson's record and list to TfRelFichaLista as two tables, with no code of
 * its own beyond the constructor. The record shows the full address and four telephone numbers;
 * the list keeps one telephone and one mobile number and adds the commission.
 */
#include "reports/uRelVendedor.h"

// A record field gives its caption, dataset field, row, left position and width. Fields that share
// a row must not overlap, so a position is the sum of the widths before it: on row 4 the city
// takes 0 to 360, the state 360 to 420 and the postal code starts at 420. Widening one means
// moving those to its right. List columns give a width only, plus format and alignment for the
// commission; together they take 970 units.
TfRelVendedor::TfRelVendedor(QObject* owner)
    : TfRelFichaLista(owner, QStringLiteral("fRelVendedor"), QStringLiteral("cdsRelVendedor"), QStringLiteral("Ficha de Vendedores"),
                      {{QStringLiteral("Código ID"), QStringLiteral("ID"), 0, 0, 90},
                       {QStringLiteral("Nome Fantasia"), QStringLiteral("NOME"), 1, 0, 500},
                       {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 2, 0, 480},
                       {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 2, 480, 100},
                       {QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"), 3, 0, 300},
                       {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 3, 300, 280},
                       {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 4, 0, 360},
                       {QStringLiteral("UF"), QStringLiteral("UF"), 4, 360, 60},
                       {QStringLiteral("CEP"), QStringLiteral("CEP"), 4, 420, 120},
                       {QStringLiteral("RG"), QStringLiteral("RG"), 5, 0, 200},
                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 5, 200, 200},
                       {QStringLiteral("Telefone 1"), QStringLiteral("FONE1"), 6, 0, 170},
                       {QStringLiteral("Telefone 2"), QStringLiteral("FONE2"), 6, 170, 170},
                       {QStringLiteral("Celular 1"), QStringLiteral("CELULAR1"), 6, 340, 170},
                       {QStringLiteral("Celular 2"), QStringLiteral("CELULAR2"), 6, 510, 170}},
                      QStringLiteral("Listagem de Vendedores"),
                      {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                       {QStringLiteral("Nome Fantasia"), QStringLiteral("NOME"), 200},
                       {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 200},
                       {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 60},
                       {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 100},
                       {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 100},
                       {QStringLiteral("CPF"), QStringLiteral("CPF"), 100},
                       {QStringLiteral("RG"), QStringLiteral("RG"), 90},
                       {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 60, QStringLiteral("#,##0.00"), Qt::AlignRight}})
{
}
