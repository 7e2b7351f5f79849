// The lists the settings forms choose from (municipalities, client and supplier types,
// CFOP, plan of accounts, SMS providers, ICMS rates, SAT devices, salespeople, payment
// forms). A table or column that an older layout lacks gives an empty list, or a list
// without that condition, instead of an error; a database error shows "Erro SQL".
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

struct TItemLista {
    QVariant id;
    QString texto;
    QString extra;  // a second column (the state of a municipality...)
};

namespace ListasConfiguracao {

bool TabelaExiste(const QString& tabela);
bool ColunaExiste(const QString& tabela, const QString& coluna);

std::vector<TItemLista> Municipios();                    // by accented name; extra = UF
std::vector<TItemLista> TiposCliente();
std::vector<TItemLista> TiposFornecedor();
std::vector<TItemLista> TiposDocumento();                 // by description
std::vector<TItemLista> RegioesVendedor(int idEmpresa);  // the salespeople's regions of the company
std::vector<TItemLista> CFOPs();                         // id = code ("5.102"); extra = description
std::vector<TItemLista> PlanoContas(int idEmpresa);      // accounts above 0, by description
std::vector<TItemLista> EmpresasSMS();                   // by name
std::vector<TItemLista> ICMS();                          // id; texto = rate
std::vector<TItemLista> EquipamentosSAT();               // id (text); texto = description
std::vector<TItemLista> Vendedores(int idEmpresa);       // by name
// Payment forms with TIPONOTA other than "S" (and ATIVO "S" where the column exists),
// of that company unless todasEmpresas.
std::vector<TItemLista> FormasPagamento(int idEmpresa, bool todasEmpresas);

} // namespace ListasConfiguracao
