#include "model/CacheNames.h"

#include "base/Literals.h"

const QSet<QString> &cacheDirNames()
{
    static const QSet<QString> names = dependencyDirNames()
        + QSet<QString>{u".build"_s,      u"build"_s,   u"dist"_s,        u"out"_s,    u"target"_s,
                        u".next"_s,       u".nuxt"_s,   u".svelte-kit"_s, u".cache"_s, u"coverage"_s,
                        u"DerivedData"_s, u".gradle"_s, u".terraform"_s,  u".turbo"_s, u".parcel-cache"_s};
    return names;
}

const QSet<QString> &dependencyDirNames()
{
    static const QSet<QString> names{u"node_modules"_s, u"vendor"_s, u".venv"_s, u"venv"_s, u"Pods"_s};
    return names;
}
