// Every data module of the program: created before the main window in the order the
// forms rely on, installed as the globals the forms read, and freed in reverse order.
#pragma once

#include <memory>

class TDMServer;
class TDMClient;
class TDMClient2;

class TModulosDoPrograma {
public:
    TModulosDoPrograma();
    ~TModulosDoPrograma();
    TModulosDoPrograma(const TModulosDoPrograma&) = delete;
    TModulosDoPrograma& operator=(const TModulosDoPrograma&) = delete;

private:
    std::unique_ptr<TDMServer> server_;
    std::unique_ptr<TDMClient> client_;
    std::unique_ptr<TDMClient2> client2_;
};
