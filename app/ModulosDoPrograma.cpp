/*
 * Builds the data modules in dependency order, the server first and then the clients that receive
 * its raw pointer, and sets each of the three globals as soon as its module exists. The destructor
 * takes everything down in the opposite order.
 */
#include "app/ModulosDoPrograma.h"

#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/WS_IGPM.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "data/lots/uDM_Client_Clinica.h"
#include "data/lots/uDM_Imob_Client.h"
#include "data/reports/uDMRelClient.h"

TModulosDoPrograma::TModulosDoPrograma()
{
    server_ = std::make_unique<TDMServer>();
    DMServer = server_.get();
    CreateLoteamentoServerModule(server_.get());
    CreateEventosServerModule(server_.get());
    client_ = std::make_unique<TDMClient>(server_.get());
    DMClient = client_.get();
    client2_ = std::make_unique<TDMClient2>(server_.get(), client_.get());
    DMClient2 = client2_.get();
    CreateReportDataModules(server_.get());
    CreateLoteamentoClientModules();
    CreateImobDataModules();
    CreateClinicaDataModules();
    TBC_IGPM_SGS::Instala();
    CreateEventosClientModule();
}

TModulosDoPrograma::~TModulosDoPrograma()
{
    FreeEventosDataModules();
    FreeClinicaDataModules();
    FreeImobDataModules();
    FreeLoteamentoDataModules();
    FreeReportDataModules();
    // The global is cleared before the module is destroyed, so code that runs during the
    // destruction reads null instead of a dangling pointer.
    DMClient2 = nullptr;
    client2_.reset();
    DMClient = nullptr;
    client_.reset();
    DMServer = nullptr;
    server_.reset();
}
