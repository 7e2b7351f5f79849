// The factory of the bank dispatcher: one layout class per collection type.
#include "bankslips/ZUZuBanco.h"

#include "bankslips/banks/ZUZuBancoAmazonia.h"
#include "bankslips/banks/ZUZuBancoBRB.h"
#include "bankslips/banks/ZUZuBancoBanese.h"
#include "bankslips/banks/ZUZuBancoBanestes.h"
#include "bankslips/banks/ZUZuBancoBic.h"
#include "bankslips/banks/ZUZuBancoBradesco.h"
#include "bankslips/banks/ZUZuBancoBradescoSICOOB.h"
#include "bankslips/banks/ZUZuBancoBrasil.h"
#include "bankslips/banks/ZUZuBancoBrasilSICOOB.h"
#include "bankslips/banks/ZUZuBancoCecred.h"
#include "bankslips/banks/ZUZuBancoCredisis.h"
#include "bankslips/banks/ZUZuBancoHSBC.h"
#include "bankslips/banks/ZUZuBancoItau.h"
#include "bankslips/banks/ZUZuBancoMercantil.h"
#include "bankslips/banks/ZUZuBancoNordeste.h"
#include "bankslips/banks/ZUZuBancoSafra.h"
#include "bankslips/banks/ZUZuBancoSafraBradesco.h"
#include "bankslips/banks/ZUZuBancoSantander.h"
#include "bankslips/banks/ZUZuBancoSicredi.h"
#include "bankslips/banks/ZUZuBancoUnicredES.h"
#include "bankslips/banks/ZUZuBancoUnicredRS.h"
#include "bankslips/banks/ZUZuBancoob.h"
#include "bankslips/banks/ZUZuBanrisul.h"
#include "bankslips/banks/ZUZuCaixaEconomica.h"
#include "bankslips/banks/ZUZuCaixaEconomicaSICOB.h"
#include "bankslips/banks/ZUZuUniprime.h"

// The caller owns the layout through the returned pointer, while AOwner is handed on as a plain
// pointer. The HSBC layout, for one, asks it for the bank number each time a bar code is built, so
// the owner has to outlive the layout made here.
std::unique_ptr<TZUZuBancoClass> CriarBancoClass(TZUZuTipoCobranca tipo, TZUZuBanco* AOwner)
{
    // The switch has no default on purpose of its shape: a compiler that warns about unhandled
    // enumerators can then point out a new collection type without a case. Such a value would
    // otherwise slip through to the plain base object below.
    switch (tipo) {
    case cobBancoDoBrasil: return std::make_unique<TZUZuBancoBrasil>(AOwner);
    case cobSantander: return std::make_unique<TZUZuBancoSantander>(AOwner);
    case cobCaixaEconomica: return std::make_unique<TZUZuCaixaEconomica>(AOwner);
    case cobCaixaSicob: return std::make_unique<TZUZuCaixaEconomicaSICOB>(AOwner);
    case cobBradesco: return std::make_unique<TZUZuBancoBradesco>(AOwner);
    case cobItau: return std::make_unique<TZUZuBancoItau>(AOwner);
    case cobBancoMercantil: return std::make_unique<TZUZuBancoMercantil>(AOwner);
    case cobSicred: return std::make_unique<TZUZuBancoSicredi>(AOwner);
    case cobBancoob: return std::make_unique<TZUZuBancoob>(AOwner);
    case cobBanrisul: return std::make_unique<TZUZuBanrisul>(AOwner);
    case cobBanestes: return std::make_unique<TZUZuBancoBanestes>(AOwner);
    case cobHSBC: return std::make_unique<TZUZuBancoHSBC>(AOwner);
    case cobBancoDoNordeste: return std::make_unique<TZUZuBancoNordeste>(AOwner);
    case cobBRB: return std::make_unique<TZUZuBancoBRB>(AOwner);
    case cobBicBanco: return std::make_unique<TZUZuBancoBic>(AOwner);
    // Variants of one bank have a collection type and a class of their own, as here beside
    // cobBradesco, so the collection type picks the layout and a bank number alone would not be
    // enough.
    case cobBradescoSICOOB: return std::make_unique<TZUZuBancoBradescoSICOOB>(AOwner);
    case cobBancoSafra: return std::make_unique<TZUZuBancoSafra>(AOwner);
    case cobSafraBradesco: return std::make_unique<TZUZuBancoSafraBradesco>(AOwner);
    case cobBancoCECRED: return std::make_unique<TZUZuBancoCecred>(AOwner);
    case cobBancoDaAmazonia: return std::make_unique<TZUZuBancoAmazonia>(AOwner);
    case cobBancoDoBrasilSICOOB: return std::make_unique<TZUZuBancoBrasilSICOOB>(AOwner);
    case cobUniprime: return std::make_unique<TZUZuUniprime>(AOwner);
    case cobUnicredRS: return std::make_unique<TZUZuBancoUnicredRS>(AOwner);
    case cobBanese: return std::make_unique<TZUZuBancoBanese>(AOwner);
    case cobCrediSIS: return std::make_unique<TZUZuBancoCredisis>(AOwner);
    case cobUnicredES: return std::make_unique<TZUZuBancoUnicredES>(AOwner);
    case cobNenhum:
        break;
    }
    // Having no layout gives a base object instead of a null pointer, so a caller can use the
    // result without a null test. This needs TZUZuBancoClass to stay instantiable: a pure virtual
    // method added to it would stop this line from compiling.
    return std::make_unique<TZUZuBancoClass>(AOwner);
}
