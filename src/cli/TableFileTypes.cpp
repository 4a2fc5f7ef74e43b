// Table file types of the core folders other than app, for show and convert. They are
// registered here because the command-line objects are always linked.
#include "tables/TableFileTypes.h"

#include "queue/AltCredentialTable.h"
#include "queue/ServiceInstallTable.h"

namespace {

tables::TableFileTypeRegistration mqd{{".mqd", "Machine Queue Data", &queue::ServiceInstallLayout}};
tables::TableFileTypeRegistration acr{
    {".acr", "Alternate Credentials", &queue::AltCredentialsLayout, base::FileAccess::OwnerOnly}};

}  // namespace
