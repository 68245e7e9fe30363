/*
 * Ties the JSON keys of a new profile to the struct members they fill, in one table handed to the
 * JSON reader.
 */
#include "profiles/new_profile.h"

namespace profiles {

const json::Record<NewProfile>& json_record(std::type_identity<NewProfile>) {
  // A function-local static is built once, on the first call, even with several threads, and the
  // returned reference stays valid afterwards. The entries' order has to stay the field order,
  // because the array form is read by position.
  static const json::Record<NewProfile> record{"NewProfile",
                                               {
                                                   json::required("username", &NewProfile::username),
                                                   json::required("display_name", &NewProfile::display_name),
                                                   json::required("password", &NewProfile::password),
                                                   json::required("role", &NewProfile::role),
                                                   json::optional("features", &NewProfile::features),
                                               }};
  return record;
}

}  // namespace profiles
