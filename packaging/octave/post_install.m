function post_install(desc)
% Octave's pkg calls this after installing the package. It moves the help
% file Zentrova.m next to the compiled Zentrova.mex (pkg puts modules in a
% folder of their own), so that "help Zentrova" finds the module's help, and
% zentrova_best's module into private/ beside zentrova_best.m.
modules = glob(fullfile(desc.archprefix, '*', 'Zentrova.mex'));
if isempty(modules)
  error('Zentrova:buildFailed', 'zentrova: the package built no Zentrova.mex');
end
[moved, message] = movefile(fullfile(desc.dir, 'Zentrova.m'), fileparts(modules{1}));
if ~moved
  error('Zentrova:buildFailed', 'zentrova: could not place the help file: %s', message);
end
mkdir(fullfile(desc.dir, 'private'));
best = fullfile(fileparts(modules{1}), 'zentrova_best_mex.mex');
[moved, message] = movefile(best, fullfile(desc.dir, 'private'));
if ~moved
  error('Zentrova:buildFailed', 'zentrova: could not place zentrova_best_mex: %s', message);
end
end
